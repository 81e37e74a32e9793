# Writes the drawn bitmaps into a C++ source file as byte arrays, with a table
# from resource number to data. Run at build time:
#   cmake -DBITMAP_DIR=<dir with bitmap128.png..bitmap139.png> -DOUTPUT=<file.cpp> -P EmbedBitmaps.cmake
if(NOT BITMAP_DIR OR NOT OUTPUT)
  message(FATAL_ERROR "EmbedBitmaps.cmake needs BITMAP_DIR and OUTPUT")
endif()

set(arrays "")
set(table "")
foreach(id RANGE 128 139)
  set(file ${BITMAP_DIR}/bitmap${id}.png)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "missing ${file}")
  endif()
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR bytes "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n    " hex "${hex}")
  string(APPEND arrays "alignas(16) const unsigned char kPng${id}[${bytes}] = {\n    ${hex}\n};\n\n")
  string(APPEND table "    {${id}, kPng${id}, sizeof kPng${id}},\n")
endforeach()

set(source "// Generated at build time by resources/EmbedBitmaps.cmake from the drawn bitmaps.\n")
string(APPEND source "#include \"resources/EmbeddedBitmaps.h\"\n\nnamespace {\n\n${arrays}}  // namespace\n\n")
string(APPEND source "const EmbeddedBitmap kEmbeddedBitmaps[kEditorBitmapCount] = {\n${table}};\n")

# Rewrite only on change, so that an unchanged drawing recompiles nothing.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
  if(previous STREQUAL source)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${source}")
