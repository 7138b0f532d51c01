# The browser build's programs (./dev web; included last, once every target exists).
#
# The game is the page: index.html (tools/web/shell.html with the page's texts) loading index.js,
# index.wasm and index.data (the resources and the subset fonts, at the paths the game looks in). Its blocking main loop yields to the
# browser at every buffer swap through Asyncify. Every other program (the tools and the tests)
# runs under node on the real file system, with the environment it was started with.
set(RIMEHOLT_WEB_DIR ${CMAKE_SOURCE_DIR}/tools/web)

get_property(web_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
foreach(target IN LISTS web_targets)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    continue()
  endif()
  # 16 MB of stack, more than 4 MB as a simulated match needs now (a native thread has 8 MB).
  target_link_options(${target} PRIVATE -sALLOW_MEMORY_GROWTH=1 -sSTACK_SIZE=16777216)
  if(NOT target STREQUAL "rimeholt")
    target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node
      "SHELL:--pre-js ${RIMEHOLT_WEB_DIR}/node-env.js")
  endif()
  # The test programs' own code at -O1, and linked without binaryen's optimiser (-O1 runs none
  # of its passes): what they check is the game's code, which they link as the page and the
  # simulator have it, compiled at -O3. Optimising each test program whole took the longest
  # part of this build, for programs that run once.
  if(target MATCHES "^rimeholt_.*_tests$")
    target_compile_options(${target} PRIVATE -O1)
    target_link_options(${target} PRIVATE -O1)
  endif()
endforeach()
if(TARGET rimeholt_test_support)
  get_target_property(type rimeholt_test_support TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    target_compile_options(rimeholt_test_support PRIVATE -O1)
  endif()
endif()

# The fonts, cut down to the characters the game can show (tools/web/fonts.py says which).
# Debian's Python, which has Debian's fontTools.
find_program(RIMEHOLT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(web_fonts ${CMAKE_BINARY_DIR}/web-fonts)
set(web_font_files DejaVuSans.ttf DejaVuSans-Bold.ttf NotoSansCJK-Regular.ttc)
list(TRANSFORM web_font_files PREPEND ${web_fonts}/ OUTPUT_VARIABLE web_font_outputs)
file(GLOB_RECURSE web_text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
add_custom_command(OUTPUT ${web_font_outputs}
  COMMAND ${RIMEHOLT_PYTHON} ${RIMEHOLT_WEB_DIR}/fonts.py --out ${web_fonts}
    --table ${CMAKE_SOURCE_DIR}/resources/Localization.csv --sources ${CMAKE_SOURCE_DIR}/src
  DEPENDS ${RIMEHOLT_WEB_DIR}/fonts.py ${CMAKE_SOURCE_DIR}/resources/Localization.csv ${web_text_sources}
  VERBATIM)
add_custom_target(rimeholt_web_fonts DEPENDS ${web_font_outputs})

# The page's HTML, with its own texts from the localization table.
set(web_shell ${CMAKE_BINARY_DIR}/index.html)
add_custom_command(OUTPUT ${web_shell}
  COMMAND ${RIMEHOLT_PYTHON} ${RIMEHOLT_WEB_DIR}/shell.py ${RIMEHOLT_WEB_DIR}/shell.html
    ${CMAKE_SOURCE_DIR}/resources/Localization.csv ${web_shell}
  DEPENDS ${RIMEHOLT_WEB_DIR}/shell.py ${RIMEHOLT_WEB_DIR}/shell.html ${CMAKE_SOURCE_DIR}/resources/Localization.csv
  VERBATIM)
add_custom_target(rimeholt_web_shell DEPENDS ${web_shell})

set_target_properties(rimeholt PROPERTIES OUTPUT_NAME index SUFFIX .js)
add_dependencies(rimeholt rimeholt_web_fonts rimeholt_web_shell)
target_sources(rimeholt PRIVATE ${CMAKE_SOURCE_DIR}/src/app/web/WebPlatform.cpp)
# The sounds are left out: the page makes them (src/app/web/WebPlatform.cpp).
set(web_preload "SHELL:--preload-file ${CMAKE_BINARY_DIR}/resources@/resources"
  "SHELL:--exclude-file ${CMAKE_BINARY_DIR}/resources/sounds")
foreach(font IN ITEMS DejaVuSans.ttf DejaVuSans-Bold.ttf)
  list(APPEND web_preload "SHELL:--preload-file ${web_fonts}/${font}@/usr/share/fonts/truetype/dejavu/${font}")
endforeach()
foreach(font IN ITEMS NotoSansCJK-Regular.ttc)
  list(APPEND web_preload "SHELL:--preload-file ${web_fonts}/${font}@/usr/share/fonts/opentype/noto/${font}")
endforeach()
target_link_options(rimeholt PRIVATE ${web_preload}
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=131072 -sENVIRONMENT=web -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,ENV,addRunDependency,removeRunDependency
  "SHELL:--pre-js ${RIMEHOLT_WEB_DIR}/page.js")
set_property(TARGET rimeholt APPEND PROPERTY LINK_DEPENDS
  ${RIMEHOLT_WEB_DIR}/page.js ${web_font_outputs})
