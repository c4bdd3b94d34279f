# cmake -DCOMPILER=... -DINCLUDES=dir;dir -DHEADER=a/b.h -DEXPECT=seen|unseen -DWORK=dir -P include_check.cmake
# Compiles a file holding just `#include "HEADER"` with a target's include path. "unseen":
# the compiler must fail because it cannot find HEADER; "seen": it must compile.
file(MAKE_DIRECTORY ${WORK})
string(MAKE_C_IDENTIFIER "${HEADER}" stem)
set(source ${WORK}/${stem}.cpp)
file(WRITE ${source} "#include \"${HEADER}\"\n")
set(flags)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags -I${dir})
endforeach()
execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} ${source}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(EXPECT STREQUAL "seen")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${HEADER} should compile here but does not:\n${out}")
  endif()
else()
  string(REGEX MATCH "${HEADER}[^\n]*(No such file|not found)" missing "${out}")
  if(result EQUAL 0 OR NOT missing)
    message(FATAL_ERROR "${HEADER} should be out of reach here (result ${result}):\n${out}")
  endif()
endif()
