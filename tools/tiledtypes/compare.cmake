# Writes the Tiled project afresh and compares it with the committed one.
execute_process(COMMAND ${TOOL} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "emberleap_tiledtypes failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${COMMITTED} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is out of date (a component or field changed): "
                      "cmake --build <build dir> --target tiled_project writes it afresh")
endif()
