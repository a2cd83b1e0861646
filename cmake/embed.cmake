# Turns a binary file into a C++ source defining one byte array and a function that returns it.
# Usage: cmake -DINPUT=file -DOUTPUT=file.cpp -DFUNCTION=Name -DINCLUDE=header.h -P embed.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Break the one long line into lines of 16 bytes (80 characters), which compilers and editors prefer.
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated at build time from ${INPUT}; do not edit.\n"
"#include \"${INCLUDE}\"\n\n"
"namespace {\n"
"const unsigned char kData[${size}] = {\n${bytes}\n};\n"
"}  // namespace\n\n"
"IncbinData ${FUNCTION}() { return IncbinData{kData, ${size}}; }\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
