# Run by cmake --install and by cpack: writes est04-plugin.pc with the prefix of this install
# (--prefix, or the package's /usr under cpack's DESTDIR) as a clean absolute path.
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_PREFIX NORMALIZE OUTPUT_VARIABLE EST04_PC_PREFIX)
string(REGEX REPLACE "(.)/+$" "\\1" EST04_PC_PREFIX "${EST04_PC_PREFIX}")
get_filename_component(_est04_pc_folder "${EST04_PC_TEMPLATE}" DIRECTORY)
configure_file("${EST04_PC_TEMPLATE}" "${_est04_pc_folder}/installed/est04-plugin.pc" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${EST04_PC_DESTINATION}" TYPE FILE
     FILES "${_est04_pc_folder}/installed/est04-plugin.pc")
unset(_est04_pc_folder)
