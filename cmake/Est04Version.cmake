# est04_version: the header est04_version.h with EST04_VERSION_TEXT, the text --version prints.
# It is written at every build (the commit may have changed since configuring) and only touched
# when its text changes.
set(EST04_VERSION_HEADER ${CMAKE_BINARY_DIR}/generated/est04_version.h)
add_custom_target(est04_version_header
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT=${EST04_VERSION_HEADER}
          -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/write_version.cmake
  BYPRODUCTS ${EST04_VERSION_HEADER}
  COMMENT "Writing est04_version.h"
  VERBATIM)
add_library(est04_version INTERFACE)
target_include_directories(est04_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
add_dependencies(est04_version est04_version_header)
