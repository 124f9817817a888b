# cmake -DCXX=... -DSOURCE=... -DVARIANT=n -DINCLUDES="-I...;-I..." -P CompileCheck.cmake
# Variant 0 must compile; any other must not, and its diagnostics must name
# the reason the table's check gives.
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${INCLUDES} -DVARIANT=${VARIANT} ${SOURCE}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(VARIANT EQUAL 0)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the right table does not compile:\n${err}")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "variant ${VARIANT} compiled")
endif()
if(VARIANT EQUAL 1)
  set(reason "a control-table row names a record past the form's records")
else()
  set(reason "two control-table rows name the same record")
endif()
string(FIND "${err}" "${reason}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "variant ${VARIANT} failed for another reason:\n${err}")
endif()
