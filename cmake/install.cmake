# Installation and the Debian package: the programs into bin/, the kit's data into
# share/qorv-kit/ (users copy it into a folder of their own and start the programs there),
# the man pages into share/man/man1/.
include(GNUInstallDirs)

foreach(program qorvapp fliview flidump)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

file(GLOB QORV_KIT_DATA CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/kit/*.ans ${PROJECT_SOURCE_DIR}/kit/*.dat ${PROJECT_SOURCE_DIR}/kit/*.fli)
install(FILES ${QORV_KIT_DATA} DESTINATION ${CMAKE_INSTALL_DATADIR}/qorv-kit)

foreach(page qorvapp fliview flidump)
  set(source ${PROJECT_SOURCE_DIR}/docs/man/${page}.1)
  set(packed ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${packed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                     COMMAND gzip -9 -n -c ${source} > ${packed}
                     DEPENDS ${source} VERBATIM)
  list(APPEND QORV_MAN_PAGES ${packed})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${QORV_MAN_PAGES})
install(FILES ${QORV_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qorv-kit)
set(CPACK_PACKAGE_VENDOR "QOrV")
set(CPACK_PACKAGE_CONTACT "QOrV kit maintainers <kit@qorv.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "QOrV art group kit: application form and FLI animation viewer")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "QOrV art group kit: application form and FLI animation viewer
The kit an art group hands to applicants: qorvapp, an application form on
an 80x25 colour text screen in the terminal, and fliview, a viewer for FLI
animations in a window or in the terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://qorv.invalid/kit")
include(CPack)
