# Writes the SQL files of ddl/ into one C++ source as raw string literals.
# cmake -D OUT=<file.cpp> -D SRC=<ddl dir> -D NAMES="0001_base;...;seed" -P EmbedSql.cmake
file(WRITE ${OUT} "// Generated from server/schema/ddl at build time.\n#include \"server/schema/SqlText.h\"\n\nnamespace schema::sqltext {\n")
foreach(name IN LISTS NAMES)
  file(READ ${SRC}/${name}.sql content)
  string(MAKE_C_IDENTIFIER "s${name}" id)
  file(APPEND ${OUT} "const char* const ${id} = R\"ycbsql(${content})ycbsql\";\n")
endforeach()
file(APPEND ${OUT} "} // namespace schema::sqltext\n")
