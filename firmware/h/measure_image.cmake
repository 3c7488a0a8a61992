# Writes "ROM RAM END" for the linked image IMAGE into OUTPUT, ROM and RAM in bytes and END the
# address where its data end in RAM, and fails when either exceeds
# its room. ROM is what the flash holds from the firmware area's start: the vectors, the RAM
# routines' load image, the code, the constants and the initial data. RAM is what internal RAM
# holds from the shared ladder block up: the zeroed and the initialised data and the stacks of
# the fast interrupt, the interrupts and the exceptions; the user stack takes the rest.
execute_process(COMMAND ${SIZE} -A ${IMAGE} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
set(rom 0)
set(ram ${MODE_STACKS})
string(REPLACE "\n" ";" lines "${listing}")
foreach(line ${lines})
  if(line MATCHES "^(\\.[a-z_.]+) +([0-9]+) +([0-9]+)")
    set(section ${CMAKE_MATCH_1})
    set(bytes ${CMAKE_MATCH_2})
    if(section STREQUAL ".data")
      math(EXPR end "${CMAKE_MATCH_3} + ${bytes}")
    endif()
    if(section MATCHES "^\\.(vectors|iwram|text|rodata|data)$")
      math(EXPR rom "${rom} + ${bytes}")
    endif()
    if(section MATCHES "^\\.(data|bss)$")
      math(EXPR ram "${ram} + ${bytes}")
    endif()
  endif()
endforeach()
file(WRITE ${OUTPUT} "${rom} ${ram} ${end}\n")
if(rom GREATER ROM_ROOM OR ram GREATER RAM_ROOM)
  message(FATAL_ERROR "The h140 image takes ${rom} bytes of flash (room for ${ROM_ROOM}) and "
                      "${ram} bytes of RAM (room for ${RAM_ROOM})")
endif()
