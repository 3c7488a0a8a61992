# Pre-links OBJECTS into OUTPUT as arm_prelink.ld folds them, dropping every section that nothing
# kept reaches. Kept: each symbol of C linkage that the objects define (what generated code,
# drivers and scripts link against), and each symbol that the objects of USERS leave undefined.
# Run with cmake -P; the lists are separated by semicolons.
#   -DNM=... -DLD=... -DSCRIPT=... -DOUTPUT=... "-DOBJECTS=..." "-DUSERS=..."

set(roots)
execute_process(COMMAND ${NM} -g --defined-only --format=posix ${OBJECTS}
                OUTPUT_VARIABLE defined COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" defined "${defined}")
foreach(line ${defined})
  string(REGEX MATCH "^[^ :]+ [A-Za-z]" entry "${line}")
  if(entry AND NOT line MATCHES "^_Z")
    string(REGEX REPLACE " .*" "" name "${line}")
    list(APPEND roots ${name})
  endif()
endforeach()
if(USERS)
  execute_process(COMMAND ${NM} -u --format=posix ${USERS}
                  OUTPUT_VARIABLE undefined COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" undefined "${undefined}")
  foreach(line ${undefined})
    if(line MATCHES "^[^ :]+ U")
      string(REGEX REPLACE " .*" "" name "${line}")
      list(APPEND roots ${name})
    endif()
  endforeach()
endif()
list(REMOVE_DUPLICATES roots)
set(arguments)
foreach(name ${roots})
  list(APPEND arguments -u ${name})
endforeach()
execute_process(COMMAND ${LD} -r --gc-sections --force-group-allocation -T ${SCRIPT} ${arguments}
                        -o ${OUTPUT} ${OBJECTS}
                COMMAND_ERROR_IS_FATAL ANY)
