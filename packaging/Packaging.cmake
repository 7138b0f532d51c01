# Install rules, the desktop entry, the icons and the Debian package (CPack). Included from the
# top-level CMakeLists.txt after the programs are defined.
#
#   <bindir>/rimeholt, rimeholt-sim, rimeholt-save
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
install(TARGETS ${rimeholt_installed_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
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

# An install into a scratch root runs from there: the installed game finds its resources through
# $XDG_DATA_DIRS (the test points it at the scratch root's data directory) and reaches the title.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME install.runs_from_a_scratch_root
    COMMAND sh -c "set -e; r=$(mktemp -d); trap 'rm -rf \"$r\"' EXIT
      DESTDIR=\"$r/root\" \"$0\" --install \"$1\" --prefix /usr >/dev/null
      for f in bin/rimeholt bin/rimeholt-sim bin/rimeholt-save share/rimeholt/Localization.csv share/rimeholt/ui/atlas.png \
          share/rimeholt/icon.png share/applications/${RIMEHOLT_APP_ID}.desktop \
          share/metainfo/${RIMEHOLT_APP_ID}.metainfo.xml share/icons/hicolor/48x48/apps/rimeholt.png \
          share/icons/hicolor/scalable/apps/rimeholt.svg; do test -e \"$r/root/usr/$f\" || { echo \"missing $f\"; exit 1; }; done
      test ! -e \"$r/root/usr/share/rimeholt/ui/art\"
      mkdir \"$r/bin\" && mv \"$r/root/usr/bin/rimeholt\" \"$r/bin/\"
      XDG_DATA_DIRS=\"$r/root/usr/share\" \"$r/bin/rimeholt\" --headless --frames 5 --verbose --data-dir \"$r/data\"
      \"$r/root/usr/bin/rimeholt-sim\" --version"
    ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR})
  set_tests_properties(install.runs_from_a_scratch_root PROPERTIES LABELS install
    PASS_REGULAR_EXPRESSION "state Title\nrimeholt-sim [0-9.]+\n$")
endif()

# The Debian package: ./dev package builds it and checks it the same way.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rimeholt)
set(CPACK_PACKAGE_VENDOR "Rimeholt developers")
set(CPACK_PACKAGE_CONTACT "Rimeholt developers <rimeholt@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Snowball arcade game: knock your rivals off a breaking field")
set(CPACK_PACKAGE_DESCRIPTION
  "Every fighter on a floating field pushes a snowball that grows as it rolls; launch it to knock rivals off the field while the field breaks apart. The last one standing wins.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text is drawn with the system's fonts (the engine's font library looks them up).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-cjk")
include(CPack)
