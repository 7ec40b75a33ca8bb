# cmake -DSOURCE_DIR=... -DOUTPUT=... -DVERSION=... -P write_version.cmake
# Writes the header with the version the programs print: the project's version, and the commit
# when the sources are a git checkout. Run at every build; the header changes only when the text
# does, so an unchanged commit rebuilds nothing.
cmake_minimum_required(VERSION 3.25)
set(text "${VERSION}")
find_program(GIT_EXECUTABLE git)
if(GIT_EXECUTABLE AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" describe --always --dirty --abbrev=12
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed AND commit)
    set(text "${VERSION} (commit ${commit})")
  endif()
endif()
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "#pragma once
// Written by the build (cmake/write_version.cmake).
#define EST04_VERSION_TEXT \"@text@\"
" @ONLY)
