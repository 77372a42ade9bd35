// Writing replay files in the tests: UTF-8 text to the Windows-1250 bytes of a replay.
// The program itself only ever reads the code page.
#pragma once

// std
#include <string>
#include <string_view>

namespace quillmoor::support {

// Encodes UTF-8 text to Windows-1250; a character the code page lacks becomes "?", as the
// core's FirstCharCode names it.
std::string EncodeCp1250(std::string_view utf8);

}  // namespace quillmoor::support
