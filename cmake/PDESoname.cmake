# pde_library_soname(<out> <library file> <fallback>)
#
# The SONAME a library file declares (what dlopen is given for a library
# loaded at run time), read with the toolchain's objdump; <fallback> when the
# file or its SONAME cannot be read.
function(pde_library_soname out file fallback)
  set(name ${fallback})
  if(file AND EXISTS "${file}" AND CMAKE_OBJDUMP)
    get_filename_component(real "${file}" REALPATH)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${real}" OUTPUT_VARIABLE dump ERROR_QUIET RESULT_VARIABLE rc)
    if(rc EQUAL 0 AND dump MATCHES "SONAME +([^ \r\n]+)")
      set(name ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()
