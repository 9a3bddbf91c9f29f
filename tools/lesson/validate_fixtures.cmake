# Runs `quillamo-lesson validate` on every fixture DATA/<name>.json and compares
# its output with DATA/<name>.out; fixtures named ok_* must exit 0, err_* 1.
file(GLOB fixtures ${DATA}/*.json)
foreach(fixture IN LISTS fixtures)
  get_filename_component(name ${fixture} NAME_WE)
  execute_process(COMMAND ${TOOL} validate ${fixture}
                  OUTPUT_VARIABLE output RESULT_VARIABLE status)
  set(expected_status 1)
  if(name MATCHES "^ok_")
    set(expected_status 0)
  endif()
  file(READ ${DATA}/${name}.out expected)
  if(NOT status EQUAL expected_status OR NOT output STREQUAL expected)
    message(FATAL_ERROR "${name}: exit ${status}, output:\n${output}\nexpected exit ${expected_status}:\n${expected}")
  endif()
endforeach()
