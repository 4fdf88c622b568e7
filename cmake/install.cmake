# Installation and the Debian package: the programs into bin/, the kit's data into
# share/qorv-kit/ (the programs read the kit's own screens and intro from there when the
# current folder has none; records are written in the current folder),
# the man pages into share/man/man1/; qorvweb's page into share/qorvweb/ and its systemd unit
# (see web/CMakeLists.txt).
include(GNUInstallDirs)

foreach(program qorvapp fliview flidump qorvrecords qorvweb)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

file(GLOB QORV_KIT_DATA CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/kit/*.ans ${PROJECT_SOURCE_DIR}/kit/*.dat ${PROJECT_SOURCE_DIR}/kit/*.fli)
install(FILES ${QORV_KIT_DATA} DESTINATION ${CMAKE_INSTALL_DATADIR}/qorv-kit)

# qorv_packed(source packed): `packed` in the build tree is `source` compressed as Debian
# keeps documentation (gzip -9, no name or time stamp); appended to QORV_PACKED.
function(qorv_packed source packed)
  get_filename_component(folder ${packed} DIRECTORY)
  add_custom_command(OUTPUT ${packed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                     COMMAND gzip -9 -n -c ${source} > ${packed}
                     DEPENDS ${source} VERBATIM)
  set(QORV_PACKED ${QORV_PACKED} ${packed} PARENT_SCOPE)
endfunction()

# The man pages name the kit folder this build looks in, where they say @QORV_KIT_FOLDER_ROFF@,
# and qorvweb's the folder of its unit, @QORV_UNIT_FOLDER_ROFF@.
string(REPLACE "-" "\\-" QORV_KIT_FOLDER_ROFF ${QORV_KIT_FOLDER})
string(REPLACE "-" "\\-" QORV_UNIT_FOLDER_ROFF ${QORV_UNIT_FOLDER})
set(QORV_PACKED)
foreach(page qorvapp fliview flidump qorvrecords qorvweb)
  if(NOT TARGET ${page})
    continue()
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  qorv_packed(${CMAKE_BINARY_DIR}/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
endforeach()
set(QORV_MAN_PAGES ${QORV_PACKED})
add_custom_target(man_pages ALL DEPENDS ${QORV_MAN_PAGES})
install(FILES ${QORV_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The pictures the README shows, where its links point from beside it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
file(STRINGS ${PROJECT_SOURCE_DIR}/README.md QORV_PICTURE_LINES REGEX "\\]\\(docs/[^)]+\\.png\\)")
string(REGEX MATCHALL "docs/[^)]+\\.png" QORV_PICTURES "${QORV_PICTURE_LINES}")
foreach(picture ${QORV_PICTURES})
  get_filename_component(folder ${picture} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${picture} DESTINATION ${CMAKE_INSTALL_DOCDIR}/${folder})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME qorv-kit)

# The two changelogs under the names Debian gives them: the kit's own and the package's.
set(QORV_PACKED)
qorv_packed(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${CMAKE_BINARY_DIR}/debian/changelog.gz)
qorv_packed(${PROJECT_SOURCE_DIR}/cmake/debian/changelog ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
set(QORV_CHANGELOGS ${QORV_PACKED})
add_custom_target(changelogs ALL DEPENDS ${QORV_CHANGELOGS})
install(FILES ${QORV_CHANGELOGS} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qorv-kit)
set(CPACK_PACKAGE_VENDOR "QOrV")
set(CPACK_PACKAGE_CONTACT "QOrV kit maintainers <kit@qorv.invalid>")
# The summary is the description's first line; the description below is the rest.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "application form and FLI animation viewer of the QOrV art group")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The kit an art group hands to applicants: qorvapp, an application form on
an 80x25 colour text screen in the terminal, and fliview, a viewer for FLI
animations in a window or in the terminal, with flidump, which lists what an
FLI file holds. The kit's screens and animations are in ${QORV_KIT_FOLDER}.
qorvweb serves the form to browsers and collects the finished records;
qorvrecords lists and shows the records that come in.")
# The package installs where the programs were built to look for their kit.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# qorvweb's page serves Debian's own copy of its font.
if(TARGET qorvweb)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
endif()
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://qorv.invalid/kit")
set(CPACK_STRIP_FILES ON)
include(CPack)
