# Writes the bytes of a file as a C++ array, for a build that compiles a
# data file into the program:
#   cmake -DINPUT=file -DOUTPUT=file.inc -DNAME=kName -P embed_bytes.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Made by the build from ${INPUT} (tools/embed_bytes.cmake): do not edit.\n"
  "inline constexpr char ${NAME}[] = {\n    ${bytes}};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
