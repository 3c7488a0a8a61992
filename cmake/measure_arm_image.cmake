# Writes "ROM RAM END" for the linked ARM image IMAGE into OUTPUT, and fails when ROM or RAM
# exceeds its room. ROM is what the flash holds: the vectors, the load image of the code that
# runs from RAM, the code, the constants and the initial data. RAM is the initialised and the
# zeroed data, with MODE_STACKS bytes of the stacks that the image sets aside beside them. END is
# where the initialised data end in RAM, 0 when there are none. WHAT names the image in the
# message.
execute_process(COMMAND ${SIZE} -A ${IMAGE} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
if(NOT DEFINED MODE_STACKS)
  set(MODE_STACKS 0)
endif()
set(rom 0)
set(ram ${MODE_STACKS})
set(end 0)
string(REPLACE "\n" ";" lines "${listing}")
foreach(line ${lines})
  if(line MATCHES "^(\\.[a-z0-9_.]+) +([0-9]+) +([0-9]+)")
    set(section ${CMAKE_MATCH_1})
    set(bytes ${CMAKE_MATCH_2})
    if(section STREQUAL ".data")
      math(EXPR end "${CMAKE_MATCH_3} + ${bytes}")
    endif()
    if(section MATCHES "^\\.(vectors|iwram|text|rodata|data|init_array|fini_array)")
      math(EXPR rom "${rom} + ${bytes}")
    endif()
    if(section MATCHES "^\\.(data|bss)")
      math(EXPR ram "${ram} + ${bytes}")
    endif()
  endif()
endforeach()
file(WRITE ${OUTPUT} "${rom} ${ram} ${end}\n")
if(rom GREATER ROM_ROOM OR ram GREATER RAM_ROOM)
  message(FATAL_ERROR "${WHAT} takes ${rom} bytes of flash (room for ${ROM_ROOM}) and ${ram} "
                      "bytes of RAM (room for ${RAM_ROOM})")
endif()
