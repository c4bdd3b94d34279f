# cmake -DCOMPILER=... -DINCLUDES=dir;dir -DROOT=<source tree> -DHEADER=a/b.h -DWORK=dir -P include_check.cmake
# Compiles a file holding just `#include "HEADER"` with a target's include path: the
# compiler must fail because it cannot find HEADER, which must exist in the tree (a row
# naming a header that moved would pass for the wrong reason).
if(NOT EXISTS ${ROOT}/${HEADER})
  message(FATAL_ERROR "${HEADER} is not in the source tree: the row names a header that moved")
endif()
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
string(REGEX MATCH "${HEADER}[^\n]*(No such file|not found)" missing "${out}")
if(result EQUAL 0 OR NOT missing)
  message(FATAL_ERROR "${HEADER} should be out of reach here (result ${result}):\n${out}")
endif()
