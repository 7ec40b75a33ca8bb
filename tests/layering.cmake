# cmake -DROOT=<source folder> -P layering.cmake: the include arrows run downwards only. The
# plug-in's entry points (plugin/) stand on top; nothing beneath them includes from there, the
# session services (session/) include nothing from the module's windows and reports above them,
# and the platform (platform/), which every layer shares, includes nothing from the module's
# folders nor from the ERP database.
set(rules
  "stock_age|plugin/"
  "errors|plugin/"
  "lookup|plugin/"
  "framework|plugin/"
  "session|plugin/"
  "platform|plugin/"
  "erpdb|plugin/"
  "session|stock_age/"
  "session|errors/"
  "platform|session/"
  "platform|errors/"
  "platform|framework/"
  "platform|lookup/"
  "platform|stock_age/"
  "platform|erpdb/")
set(offenders "")
foreach(rule ${rules})
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 above)
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${above}")
    foreach(line ${includes})
      file(RELATIVE_PATH shown "${ROOT}" "${source}")
      string(APPEND offenders "\n  ${shown}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(offenders)
  message(FATAL_ERROR "An include runs upwards, from a lower folder to one above it:${offenders}")
endif()
message(STATUS "Every include runs downwards.")
