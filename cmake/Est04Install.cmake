# The installed documentation and the Debian package `cpack -G DEB` makes. The programs, the
# module, the host contract and the SQL are installed beside their targets; the folders follow
# GNUInstallDirs, and nothing installed names the build folder or the prefix, so the same files
# work under /usr, /usr/local or /opt/x.

# cpack and `cmake --install` install what was built and build nothing (tests and benchmarks are
# not part of the package): build first, `cmake --build build`.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
find_program(EST04_GZIP gzip REQUIRED)
set(est04_docs ${PROJECT_SOURCE_DIR}/docs)
set(est04_debian ${PROJECT_SOURCE_DIR}/packaging/debian)
set(est04_out ${CMAKE_BINARY_DIR}/packaging)
# Made at configure time: not every generator makes the folder of a custom command's output.
file(MAKE_DIRECTORY ${est04_out})

# Manual pages and the Debian changelog, compressed as Debian installs them (-n: no time stamp).
set(est04_compressed)
foreach(source ${est04_docs}/man/est04.1 ${est04_docs}/man/korvo-host.1 ${est04_debian}/changelog)
  get_filename_component(name ${source} NAME)
  if(name STREQUAL "changelog")
    set(name changelog.Debian)
  endif()
  add_custom_command(OUTPUT ${est04_out}/${name}.gz
                     COMMAND sh -c "${EST04_GZIP} -9n -c \"$1\" > \"$2\"" sh ${source} ${est04_out}/${name}.gz
                     DEPENDS ${source}
                     VERBATIM)
  list(APPEND est04_compressed ${est04_out}/${name}.gz)
endforeach()
add_custom_target(est04_packaging_files ALL DEPENDS ${est04_compressed})
install(FILES ${est04_out}/est04.1.gz ${est04_out}/korvo-host.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Documentation: copyright, changelog, the example configuration and the morning report job.
install(FILES ${est04_debian}/copyright ${est04_out}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${est04_docs}/examples/est04.ini ${est04_docs}/examples/est04-report.service ${est04_docs}/examples/est04-report.timer
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME est04)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Seed eae60387 maintainers <maintainers@users.noreply.c-seed-eae60387.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stock-age report for the Korvo ERP of meat-processing plants")
file(READ ${est04_debian}/description CPACK_PACKAGE_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${est04_debian}/description)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The report's text needs a font, Qt's own dialogs their catalogues; the server's objects need orafce
# on the server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql-client, postgresql-15-orafce")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
include(CPack)
