# Removes from FOLDER (the temporary folder) what test runs that were killed left there, and
# nothing else: the folders that the tests make, "orvek test-PID-XXXXXX", last changed before
# START (seconds since the epoch) and whose test process PID is no longer running; and those of
# the older form, "orvek test-XXXXXX", which name no process, when they were last changed an hour
# before START, longer than any test runs. Run with cmake -P.
#   -DFOLDER=... -DSTART=...

file(GLOB candidates LIST_DIRECTORIES true "${FOLDER}/orvek test-*")
set(removed 0)
foreach(path IN LISTS candidates)
  if(IS_SYMLINK "${path}" OR NOT IS_DIRECTORY "${path}")
    continue()
  endif()
  cmake_path(GET path FILENAME name)
  file(TIMESTAMP "${path}" changed "%s" UTC)
  if(name MATCHES "^orvek test-([0-9]+)-[A-Za-z0-9]+$")
    if(NOT changed LESS START OR EXISTS "/proc/${CMAKE_MATCH_1}")
      continue()
    endif()
  elseif(name MATCHES "^orvek test-[A-Za-z0-9]+$")
    math(EXPR before "${START} - 3600")
    if(NOT changed LESS before)
      continue()
    endif()
  else()
    continue()
  endif()
  file(REMOVE_RECURSE "${path}")
  math(EXPR removed "${removed} + 1")
endforeach()
if(removed GREATER 0)
  message(STATUS "Removed ${removed} folders that killed test runs left in ${FOLDER}")
endif()
