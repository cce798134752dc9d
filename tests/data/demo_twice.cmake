# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Records the demo twice more from the data tree DATA with GEN, in WORK, and
# fails unless both are the build's DATA/demo.vtxr byte for byte.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(run first second)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VANTORIX_DATADIR=${DATA} ${GEN} ${WORK}/${run}.vtxr
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${run} recording failed: ${result}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DATA}demo.vtxr ${WORK}/${run}.vtxr
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "the ${run} recording differs from ${DATA}demo.vtxr")
  endif()
endforeach()
