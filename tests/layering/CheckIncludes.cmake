# Compiles probes with a target's include flags (cmake -P): the allowed header must compile, each
# forbidden one must fail because it is not found, and must compile once the whole source tree
# is on the path, so that the failure comes from the layering and from nothing else.
file(MAKE_DIRECTORY ${WORK})

function(compile_probe name content extra result output)
    set(source ${WORK}/${name}.cpp)
    file(WRITE ${source} "${content}")
    execute_process(COMMAND ${COMPILER} -fsyntax-only @${FLAGS} ${extra} ${source}
                    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
    set(${result} ${code} PARENT_SCOPE)
    set(${output} "${out}" PARENT_SCOPE)
endfunction()

compile_probe(allowed "#include \"${ALLOWED}\"\n" "" code out)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "${ALLOWED} should compile with the target's include flags:\n${out}")
endif()

set(index 0)
foreach(header IN LISTS FORBIDDEN)
    math(EXPR index "${index} + 1")
    set(probe "#include \"${ALLOWED}\"\n#include \"${header}\"\n")
    compile_probe(forbidden-${index} "${probe}" "" code out)
    if(code EQUAL 0)
        message(FATAL_ERROR "${header} compiled with the target's include flags; it must not be reachable")
    endif()
    string(FIND "${out}" "${header}" named)
    if(named EQUAL -1 OR NOT out MATCHES "No such file|not found")
        message(FATAL_ERROR "${header} failed for another reason than not being found:\n${out}")
    endif()
    compile_probe(forbidden-${index}-whole-tree "${probe}" "-I${SOURCE_ROOT}" code out)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "${header} does not compile even with the whole source tree on the path:\n${out}")
    endif()
endforeach()
