# Writes the source file behind orvek_embed_bytes. Takes FOLDER, NAMESPACE and OUTPUT.
# Each file of the folder (not of its sub-folders) becomes an array named after it, its
# characters other than letters and digits made underscores: the file's length as two bytes,
# high byte first, then its bytes.

set(code "#include <cstdint>\n\nnamespace ${NAMESPACE} {\n\n")
file(GLOB names RELATIVE ${FOLDER} LIST_DIRECTORIES false ${FOLDER}/*)
list(SORT names)
foreach(name ${names})
  string(MAKE_C_IDENTIFIER ${name} identifier)
  file(SIZE ${FOLDER}/${name} size)
  math(EXPR high "${size} / 256")
  math(EXPR low "${size} % 256")
  file(READ ${FOLDER}/${name} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND code "extern const std::uint8_t ${identifier}[] = {${high}, ${low}, ${bytes}};\n")
endforeach()

file(WRITE ${OUTPUT}.new "${code}\n}\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
