# Install rules, the desktop entry, the icons and the Debian package (CPack). Included from the
# top-level CMakeLists.txt after the programs are defined.
#
#   <prefix>/games/rimeholt, rimeholt-sim, rimeholt-save
#   <mandir>/man6/                         their manual pages
#   <docdir>/                              copyright and changelog, as Debian lays them out
#   <datadir>/rimeholt/                    the resources (Resources finds them there)
#   <datadir>/applications/                the desktop entry
#   <datadir>/metainfo/                    the AppStream description
#   <datadir>/icons/hicolor/<N>x<N>/apps/  the icon rasterised at each size, and scalable/

set(RIMEHOLT_APP_ID org.rimeholt.Rimeholt)
set(packaging_dir ${CMAKE_SOURCE_DIR}/packaging)

# The icon: one drawing, rasterised at the sizes desktops ask for. The window's own icon is the
# 128-pixel picture, shipped with the resources.
set(rimeholt_icon_sizes 16 24 32 48 64 128 256 512)
set(rimeholt_icon_pictures)
foreach(size IN LISTS rimeholt_icon_sizes)
  set(picture ${CMAKE_BINARY_DIR}/icons/${size}x${size}/rimeholt.png)
  add_custom_command(OUTPUT ${picture}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --format png --width ${size} --height ${size} --output ${picture} ${packaging_dir}/rimeholt.svg
    DEPENDS ${packaging_dir}/rimeholt.svg VERBATIM)
  list(APPEND rimeholt_icon_pictures ${picture})
endforeach()
set(window_icon ${CMAKE_BINARY_DIR}/resources/icon.png)
add_custom_command(OUTPUT ${window_icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/resources
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/icons/128x128/rimeholt.png ${window_icon}
  DEPENDS ${CMAKE_BINARY_DIR}/icons/128x128/rimeholt.png VERBATIM)
add_custom_target(rimeholt_icons DEPENDS ${rimeholt_icon_pictures} ${window_icon})
add_dependencies(rimeholt_resources rimeholt_icons)

configure_file(${packaging_dir}/${RIMEHOLT_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/${RIMEHOLT_APP_ID}.metainfo.xml @ONLY)

set(rimeholt_installed_programs rimeholt)
foreach(tool IN ITEMS rimeholt-sim rimeholt-save)
  if(TARGET ${tool})
    list(APPEND rimeholt_installed_programs ${tool})
  endif()
endforeach()
install(TARGETS ${rimeholt_installed_programs} RUNTIME DESTINATION ${RIMEHOLT_INSTALL_GAMESDIR})
# The window front, which the game opens from there when it opens a window.
if(TARGET rimeholt-window)
  install(TARGETS rimeholt-window LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/rimeholt)
endif()

# The manual pages, written by rimeholt-manual from the declarations the programs' parsers read,
# so they cannot drift from --help. Compressed without a name or time inside (reproducible).
add_executable(rimeholt-manual ${CMAKE_SOURCE_DIR}/src/tools/manual/main.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/sim/SimOptions.cpp ${CMAKE_SOURCE_DIR}/src/tools/save/SaveOptions.cpp)
target_link_libraries(rimeholt-manual PRIVATE rimeholt_app)
find_program(GZIP gzip REQUIRED)
set(rimeholt_manual_pages)
foreach(program IN LISTS rimeholt_installed_programs)
  set(page ${CMAKE_BINARY_DIR}/man/${program}.6)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND rimeholt-manual ${program} ${page}
    COMMAND ${GZIP} -9nf ${page}
    DEPENDS rimeholt-manual VERBATIM)
  list(APPEND rimeholt_manual_pages ${page}.gz)
endforeach()
add_custom_target(rimeholt_manual_pages ALL DEPENDS ${rimeholt_manual_pages})
install(FILES ${rimeholt_manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# What Debian asks of every package's documentation directory: the copyright, and the changelog
# (of a native package: changelog.gz). The changelog's newest entry must be this version.
file(STRINGS ${packaging_dir}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^rimeholt \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${changelog_head}', not version ${PROJECT_VERSION}: add an entry")
endif()
set(changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND ${CMAKE_COMMAND} -E copy ${packaging_dir}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog
  COMMAND ${GZIP} -9nf ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${packaging_dir}/changelog VERBATIM)
add_custom_target(rimeholt_changelog ALL DEPENDS ${changelog_gz})
set(rimeholt_docdir ${CMAKE_INSTALL_DATADIR}/doc/rimeholt)
install(FILES ${packaging_dir}/copyright ${changelog_gz} DESTINATION ${rimeholt_docdir})
# The resources as built (with the atlas and the window icon), without the art's vector sources
# the atlas was made from.
install(DIRECTORY ${CMAKE_BINARY_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/rimeholt
  PATTERN art EXCLUDE)
install(FILES ${packaging_dir}/${RIMEHOLT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${RIMEHOLT_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS rimeholt_icon_sizes)
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/rimeholt.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${packaging_dir}/rimeholt.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# An install into a scratch root runs from there (tests/programs/install.sh).
if(NOT CMAKE_CROSSCOMPILING)
  rimeholt_program_tests(install install ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${RIMEHOLT_INSTALL_GAMESDIR})
endif()

# The Debian package: ./dev package builds it and checks it the same way.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rimeholt)
set(CPACK_PACKAGE_VENDOR "Rimeholt developers")
set(CPACK_PACKAGE_CONTACT "Rimeholt developers <dev@rimeholt.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "snowball arcade game: knock your rivals off a breaking field")
# The extended description in lines Debian's 80 columns hold (CPack indents them and marks the
# blank line between paragraphs); the summary above is its first line.
set(CPACK_PACKAGE_DESCRIPTION "Every fighter on a floating field pushes a snowball that grows as it rolls;
launch it to knock rivals off the field while the field breaks apart. The last
one standing wins. Between matches the player earns experience and ranks,
unlocks achievements and skins, and spins a roulette.

The package also holds rimeholt-sim, which plays whole matches headless and
prints their figures, and rimeholt-save, which shows a data directory's saves.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text is drawn with the system's fonts (the engine's font library looks them up).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-cjk")
include(CPack)
