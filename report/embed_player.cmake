# Writes OUTPUT, a C++ file defining report::kPlayer as the text of INPUT (the web build's
# player), in raw string literals of at most 60,000 characters each, which every compiler
# takes; the literals are joined by the compiler.
file(READ ${INPUT} text)
string(FIND "${text}" ")qmplayer\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the literal's end marker")
endif()
string(LENGTH "${text}" length)
set(out "// Generated from the web build's player by embed_player.cmake.\n#include \"report/player.h\"\n\nnamespace quillmoor::report {\n\nconst std::string_view kPlayer =\n")
set(pos 0)
while(pos LESS length)
  string(SUBSTRING "${text}" ${pos} 60000 piece)
  string(APPEND out "R\"qmplayer(${piece})qmplayer\"\n")
  math(EXPR pos "${pos} + 60000")
endwhile()
string(APPEND out ";\n\n}  // namespace quillmoor::report\n")
file(WRITE ${OUTPUT} "${out}")
