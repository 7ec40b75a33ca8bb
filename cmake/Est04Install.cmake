# What `cmake --install` puts under the prefix, and the Debian package `cpack -G DEB` makes of it.
# The folders follow GNUInstallDirs; nothing installed names the build folder or the prefix, so the
# same files work under /usr, /usr/local or /opt/x.

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
find_program(EST04_GZIP gzip REQUIRED)

# cpack and `cmake --install` install what was built and build nothing (tests and benchmarks are
# not part of the package): build first, `cmake --build build`.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(EST04_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(EST04_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

# Programs and the module: the module is a plug-in the host opens by its path, in a folder of its
# own (EST04_MODULE_INSTALL_DIR, see tools/korvo-host); an upgrade replaces the file in place.
install(TARGETS est04_tool korvo-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS est04 LIBRARY DESTINATION ${EST04_MODULE_INSTALL_DIR} NAMELINK_SKIP)

# The host contract, with a pkg-config file and a CMake package file that find it relative to
# their own place.
install(FILES ${PROJECT_SOURCE_DIR}/host/include/est04/plugin.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/est04)
file(RELATIVE_PATH EST04_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
file(RELATIVE_PATH EST04_CMAKE_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/cmake/est04 /prefix)
configure_file(${EST04_PACKAGING_DIR}/est04-plugin.pc.in ${EST04_PACKAGING_OUT}/est04-plugin.pc @ONLY)
configure_file(${EST04_PACKAGING_DIR}/est04Config.cmake.in ${EST04_PACKAGING_OUT}/est04Config.cmake @ONLY)
include(CMakePackageConfigHelpers)
write_basic_package_version_file(${EST04_PACKAGING_OUT}/est04ConfigVersion.cmake COMPATIBILITY SameMinorVersion
                                 ARCH_INDEPENDENT)
install(FILES ${EST04_PACKAGING_OUT}/est04-plugin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
install(FILES ${EST04_PACKAGING_OUT}/est04Config.cmake ${EST04_PACKAGING_OUT}/est04ConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/est04)

# The server's objects as SQL for an administrator who makes them by hand.
install(FILES ${PROJECT_SOURCE_DIR}/erpdb/pg_schema.sql ${CMAKE_BINARY_DIR}/erpdb/pg_setup.sql
        DESTINATION ${CMAKE_INSTALL_DATADIR}/est04/sql)

# Manual pages and the Debian changelog, compressed as Debian installs them (-n: no time stamp).
set(est04_compressed)
foreach(pair "est04.1:man/est04.1" "korvo-host.1:man/korvo-host.1" "changelog.Debian:debian/changelog")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 source)
  add_custom_command(OUTPUT ${EST04_PACKAGING_OUT}/${name}.gz
                     COMMAND sh -c "${EST04_GZIP} -9n -c \"$1\" > \"$2\"" sh ${EST04_PACKAGING_DIR}/${source}
                             ${EST04_PACKAGING_OUT}/${name}.gz
                     DEPENDS ${EST04_PACKAGING_DIR}/${source}
                     VERBATIM)
  list(APPEND est04_compressed ${EST04_PACKAGING_OUT}/${name}.gz)
endforeach()
add_custom_target(est04_packaging_files ALL DEPENDS ${est04_compressed})
install(FILES ${EST04_PACKAGING_OUT}/est04.1.gz ${EST04_PACKAGING_OUT}/korvo-host.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Documentation: copyright, changelog, the example configuration and the morning report job.
install(FILES ${EST04_PACKAGING_DIR}/debian/copyright ${EST04_PACKAGING_OUT}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${EST04_PACKAGING_DIR}/examples/est04.ini ${EST04_PACKAGING_DIR}/examples/est04-report.service
              ${EST04_PACKAGING_DIR}/examples/est04-report.timer
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME est04)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Seed eae60387 maintainers <maintainers@users.noreply.c-seed-eae60387.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stock-age report for the Korvo ERP of meat-processing plants")
file(READ ${EST04_PACKAGING_DIR}/debian/description CPACK_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql-client, postgresql-15-orafce")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
include(CPack)
