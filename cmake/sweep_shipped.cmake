# Removes from FOLDER every file that MANIFEST does not name, and the folders that this leaves
# empty: what the build shipped once and makes no more. MANIFEST names one file a line, relative
# to FOLDER. Run with cmake -P.
#   -DFOLDER=... -DMANIFEST=...

file(STRINGS ${MANIFEST} listed)
file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/*)
if(listed)
  list(REMOVE_ITEM present ${listed})
endif()
foreach(name ${present})
  message(STATUS "Removing ${name}, which the build no longer ships")
  file(REMOVE ${FOLDER}/${name})
  cmake_path(GET name PARENT_PATH folder)
  while(folder)
    file(GLOB left ${FOLDER}/${folder}/*)
    if(left)
      break()
    endif()
    file(REMOVE_RECURSE ${FOLDER}/${folder})
    cmake_path(GET folder PARENT_PATH folder)
  endwhile()
endforeach()
