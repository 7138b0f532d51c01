# How fast a clean tree compiles and links: batched sources (a unity build) and a faster linker.
# Included before any target is made, since both only set the defaults targets are created with.

# Unity build: each target's sources are compiled in batches, one translation unit per batch,
# so that the headers every file includes (the engine's, GoogleTest, nlohmann-json, the
# standard library) are read and their templates instantiated and optimised once per batch
# rather than once per file. Batches hide a missing include (an earlier file of the batch may
# have made it) and are refused by two files that give the same name to something of their
# own at file scope; a build with it off (the clang stage) still checks every file alone.
# Off by default in the browser build, whose page adds a source of its own.
if(EMSCRIPTEN)
  set(rimeholt_unity_default OFF)
else()
  set(rimeholt_unity_default ON)
endif()
option(RIMEHOLT_UNITY_BUILD "Compile each target's sources in batches (unity build)" ${rimeholt_unity_default})
set(RIMEHOLT_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of the unity build")
if(RIMEHOLT_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${RIMEHOLT_UNITY_BATCH_SIZE})
  # GCC warns when a class in an included file holds a type of the anonymous namespace: meant for
  # headers, it fires on every batched source that declares its helpers there.
  add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endif()

# Sources that are compiled alone even in a unity build: each has a file-scope name of its own
# (in an anonymous namespace or static) that another source of its target also uses. Any
# batching of the others is safe, since a batch's make-up shifts as files are added. A new
# source that clashes with another goes on this list (or renames its helper).
set(RIMEHOLT_UNITY_ALONE
  src/combat/fighter/HoldBigBallActor.cpp
  src/content/Stages.cpp
  src/engine/platform/Device.cpp
  src/engine/platform/Haptics.cpp
  src/engine/platform/Input.cpp
  src/engine/platform/Motion.cpp
  src/engine/platform/Network.cpp
  src/engine/platform/NumberCulture.cpp
  src/engine/platform/PlayerPrefs.cpp
  src/engine/platform/SaveFailures.cpp
  src/engine/platform/Screen.cpp
  src/engine/platform/UrlOpener.cpp
  tests/base/RecordJsonTest.cpp
  tests/combat/input/SteeringDisplayTest.cpp
  tests/engine/TransformTest.cpp
  tests/engine/ui/EventRoutingTest.cpp
  tests/ucenter/SkinManagerTest.cpp
  tests/window/ResultScreensWindowTest.cpp
  tests/window/ScreensWindowTest.cpp
  tests/window/SkinWindowTest.cpp
  tests/window/UiPreviewTest.cpp
)
foreach(source IN LISTS RIMEHOLT_UNITY_ALONE)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()

# LLVM's linker where the compiler can use it: the test programs, the benchmarks and the game
# link several times faster than with the system's default linker, whose links end a clean build.
option(RIMEHOLT_LLD "Link with lld when it is installed" ON)
if(RIMEHOLT_LLD AND NOT EMSCRIPTEN AND NOT CMAKE_CROSSCOMPILING)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld RIMEHOLT_HAS_LLD)
  if(RIMEHOLT_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
