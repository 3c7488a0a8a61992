# Writes the source file behind orvek_embed. Takes FOLDER, FUNCTION and OUTPUT.

string(REGEX MATCH "^(.*)::([^:]*)$" ignored ${FUNCTION})
set(code "#include <string_view>\n\nnamespace ${CMAKE_MATCH_1} {\n\n")
string(APPEND code "std::string_view ${CMAKE_MATCH_2}(std::string_view fileName) {\n")

file(GLOB_RECURSE names RELATIVE ${FOLDER} ${FOLDER}/*)
foreach(name ${names})
  file(READ ${FOLDER}/${name} text)
  string(APPEND code "  if (fileName == \"${name}\") return R\"embedded(${text})embedded\";\n")
endforeach()

file(WRITE ${OUTPUT} "${code}  return {};\n}\n\n}\n")
