# Writes IN as a C++ byte array named VAR into OUT (see w95_embed).
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" len)
math(EXPR size "${len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT} "extern const unsigned char ${VAR}[] = {${bytes} 0};\n"
                  "extern const unsigned long ${VAR}_size = ${size};\n")
