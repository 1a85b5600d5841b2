# What `cmake --install` puts on a machine: varnex in bin/, everything it
# loads in lib/varnex/ (the module in lib/varnex/plugins/), the desktop
# entry, its icons and the manual page under share/. Nothing of the tests,
# the benches or the fuzz targets. The demo server (component demo_server)
# goes only where asked for by name: its own package, or
# `cmake --install BUILD --component demo_server`.
#
# The installed programs find their libraries through $ORIGIN, so an
# install runs wherever it is put (a staging folder, /usr, /opt/...).
include(GNUInstallDirs)

# Programs varnex runs go to lib/varnex, its shared libraries one folder
# further down, where no ldconfig looks for public libraries.
set(TARNWICK_PRIVATE_DIR lib/varnex)
set(TARNWICK_PRIVATE_LIB_DIR ${TARNWICK_PRIVATE_DIR}/lib)
set(TARNWICK_PACKAGE_MAINTAINER "Tarnwick maintainers <maintainers@tarnwick.example>"
    CACHE STRING "The maintainer named in the packages and their changelog")

# tarnwick_install_private(TARGET...): a program or shared library of
# varnex's own into lib/varnex (lib/varnex/lib), finding the others there.
function(tarnwick_install_private)
  foreach(target IN LISTS ARGN)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/lib")
      install(TARGETS ${target} RUNTIME DESTINATION ${TARNWICK_PRIVATE_DIR} COMPONENT varnex)
    else()
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
      install(TARGETS ${target} LIBRARY DESTINATION ${TARNWICK_PRIVATE_LIB_DIR} COMPONENT varnex)
    endif()
  endforeach()
endfunction()

set_target_properties(varnex PROPERTIES INSTALL_RPATH "$ORIGIN/../${TARNWICK_PRIVATE_LIB_DIR}")
install(TARGETS varnex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT varnex)

set_target_properties(Tarnwick PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
install(TARGETS Tarnwick LIBRARY DESTINATION ${TARNWICK_PRIVATE_DIR}/plugins COMPONENT varnex)

# The shared stand-ins the program and the module both link, and the
# window program varnex execs.
foreach(target platform_dialogs platform_credentials platform_http_cancel varnex_window_program)
  if(TARGET ${target})
    tarnwick_install_private(${target})
  endif()
endforeach()

# Icons rendered from the one drawing, the manual pages and changelog
# compressed as Debian keeps them.
set(packaging_source ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_build ${PROJECT_BINARY_DIR}/packaging)
set(desktop_outputs)
find_program(TARNWICK_RSVG_CONVERT rsvg-convert)
if(TARNWICK_RSVG_CONVERT)
  foreach(size 16 32 48 64 128 256)
    set(icon ${packaging_build}/icons/${size}x${size}/varnex.png)
    add_custom_command(
      OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_build}/icons/${size}x${size}
      COMMAND ${TARNWICK_RSVG_CONVERT} --width=${size} --height=${size} --output=${icon}
              ${packaging_source}/varnex.svg
      DEPENDS ${packaging_source}/varnex.svg
      COMMENT "Rendering the ${size} px icon"
      VERBATIM)
    list(APPEND desktop_outputs ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            COMPONENT varnex)
  endforeach()
else()
  message(WARNING "rsvg-convert (Debian package librsvg2-bin) not found: only the scalable icon is installed")
endif()

string(TIMESTAMP TARNWICK_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
foreach(text varnex.1 varnex-demo-server.1 changelog)
  set(input ${packaging_build}/${text})
  configure_file(${packaging_source}/${text}.in ${input} @ONLY)
  add_custom_command(
    OUTPUT ${packaging_build}/${text}.gz
    COMMAND gzip -9 -n -c ${input} > ${packaging_build}/${text}.gz
    DEPENDS ${input}
    VERBATIM)
  list(APPEND desktop_outputs ${packaging_build}/${text}.gz)
endforeach()
add_custom_target(tarnwick_packaging_files ALL DEPENDS ${desktop_outputs})

install(FILES ${packaging_source}/varnex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT varnex)
install(FILES ${packaging_source}/varnex.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT varnex)
install(FILES ${packaging_build}/varnex.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT varnex)
install(FILES ${packaging_source}/copyright ${packaging_build}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/varnex COMPONENT varnex)

# The demo server: the emulator's sources under share/, a command in bin/.
install(PROGRAMS ${PROJECT_SOURCE_DIR}/emulator/serve DESTINATION ${CMAKE_INSTALL_DATADIR}/varnex-demo-server
        COMPONENT demo_server EXCLUDE_FROM_ALL)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/emulator/spemu DESTINATION ${CMAKE_INSTALL_DATADIR}/varnex-demo-server
        COMPONENT demo_server EXCLUDE_FROM_ALL
        FILES_MATCHING PATTERN "*.py" PATTERN "__pycache__" EXCLUDE)
install(PROGRAMS ${packaging_source}/varnex-demo-server DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT demo_server EXCLUDE_FROM_ALL)
install(FILES ${packaging_build}/varnex-demo-server.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT demo_server EXCLUDE_FROM_ALL)
install(FILES ${packaging_source}/copyright ${packaging_build}/changelog.gz
              ${PROJECT_SOURCE_DIR}/emulator/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/varnex-demo-server COMPONENT demo_server EXCLUDE_FROM_ALL)
