# Installs the built project into a prefix inside WORK_DIR, then configures,
# builds and runs a separate consumer project against the installed package.
# Variables: BUILD_DIR, CONSUMER_DIR, WORK_DIR, CXX, BUILD_TYPE.
foreach(var BUILD_DIR CONSUMER_DIR WORK_DIR CXX)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_install.cmake: ${var} is not set")
  endif()
endforeach()

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${out}\n${err}")
  endif()
  message(STATUS "${what}: ok")
endfunction()

set(prefix ${WORK_DIR}/prefix)
set(consumer_build ${WORK_DIR}/consumer-build)
file(REMOVE_RECURSE ${WORK_DIR})

run_step("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
# Exactly the public headers: the internal ones stay behind, and the consumer
# compiles without them.
file(GLOB_RECURSE installed_headers RELATIVE ${prefix}/include/tortel ${prefix}/include/tortel/*.h)
list(SORT installed_headers)
set(public_headers platform/cp437.h platform/crt.h platform/graph.h platform/host.h turtle/tortel.h)
if(NOT installed_headers STREQUAL public_headers)
  message(FATAL_ERROR "install: the headers installed are ${installed_headers}, not ${public_headers}")
endif()
run_step("configure consumer" ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${consumer_build}
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=${BUILD_TYPE})
run_step("build consumer" ${CMAKE_COMMAND} --build ${consumer_build})
run_step("run consumer" ${consumer_build}/consumer)
