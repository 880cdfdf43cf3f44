# What `cmake --install` puts where, and the Debian package CPack makes of it.
include(GNUInstallDirs)

install(TARGETS talvek-sim talvek-initdb talvek-clase RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TALVEK_GUI)
  install(TARGETS talvek RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES data/talvek.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES data/talvek.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES data/talvek.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
          RENAME com.example.talvek.metainfo.xml)
endif()
install(FILES examples/nivel-automatico.txt examples/cascada-automatica.txt examples/solidos-muestreado.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/talvek/examples)
# The guided tasks and the situations they start from.
install(DIRECTORY data/tareas/ DESTINATION ${CMAKE_INSTALL_DATADIR}/talvek/tareas
        FILES_MATCHING PATTERN "*.txt" PATTERN "*.json")

# Manual pages and the package's changelog, compressed as Debian wants them
# (gzip -n: no name or time stamp, so the package is reproducible).
set(TALVEK_GZ)
foreach(f man/talvek.1 man/talvek-sim.1 man/talvek-initdb.1 man/talvek-clase.1 data/changelog man/en/talvek.1)
  get_filename_component(nombre ${f} NAME)
  get_filename_component(carpeta ${f} DIRECTORY)
  set(destino ${CMAKE_CURRENT_BINARY_DIR}/gz)
  if(carpeta STREQUAL "man/en")
    set(destino ${CMAKE_CURRENT_BINARY_DIR}/gz/en)
  endif()
  set(salida ${destino}/${nombre}.gz)
  add_custom_command(OUTPUT ${salida}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${destino}
    COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/${f} > ${salida}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${f} VERBATIM)
  list(APPEND TALVEK_GZ ${salida})
endforeach()
add_custom_target(talvek_comprimidos ALL DEPENDS ${TALVEK_GZ})
set(paginas ${CMAKE_CURRENT_BINARY_DIR}/gz/talvek-sim.1.gz ${CMAKE_CURRENT_BINARY_DIR}/gz/talvek-initdb.1.gz
    ${CMAKE_CURRENT_BINARY_DIR}/gz/talvek-clase.1.gz)
if(TALVEK_GUI)
  list(APPEND paginas ${CMAKE_CURRENT_BINARY_DIR}/gz/talvek.1.gz)
endif()
install(FILES ${paginas} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The English page of the program (the three tools' pages above are English).
if(TALVEK_GUI)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/gz/en/talvek.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/en/man1)
endif()
install(FILES data/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/gz/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME changelog.Debian.gz)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talvek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TALVEK")
set(CPACK_PACKAGE_CONTACT "TALVEK <${TALVEK_CORREO_PAQUETE}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "training simulator for industrial process control")
set(CPACK_PACKAGE_DESCRIPTION
    "Trainees and instructors learn PID control on six live plants: tank level, a\nlevel/flow cascade, solids on a belt conveyor, heat exchangers with\nfeedforward, a batch reactor with its sequence and a comparison of three PID\nalgorithms. The package holds the desktop program (talvek), the headless\nrunner (talvek-sim), the database installer (talvek-initdb) and the\nclass database's tool for a PostgreSQL server (talvek-clase).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TALVEK_WEB_PAQUETE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
if(TALVEK_GUI)
  # The X11 platform plugin, the SVG plugins that draw the window icon and
  # the toolkit's Spanish words are not linked libraries, so shlibdeps
  # cannot find them.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, qt6-translations-l10n")
endif()
include(CPack)
