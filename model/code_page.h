// Windows-1250, the code page of replay files, and the character codes the game computes
// with. Strings inside the core are UTF-8; a character's code is its Windows-1250 byte, so
// column letters go on past "Z" with "[" (code 91) and so on, as the game names fields.
#pragma once

// std
#include <cstddef>
#include <string>
#include <string_view>

namespace quillmoor {

// Decodes Windows-1250 bytes to UTF-8. Bytes the code page leaves undefined decode to
// the control character of the same number, as Windows does.
std::string DecodeCp1250(std::string_view bytes);
// True when every byte is ASCII, which reads the same in both encodings.
bool IsAscii(std::string_view bytes);
// The same into a buffer the caller reuses from line to line.
void DecodeCp1250Into(std::string_view bytes, std::string& out);

// Encodes UTF-8 text to Windows-1250 (for writing replay files); a character the code
// page lacks becomes "?".
std::string EncodeCp1250(std::string_view utf8);

// The Windows-1250 code of the first character of a UTF-8 text; "?" (63) for a character
// the code page lacks. The text must not be empty.
int FirstCharCode(std::string_view utf8);

// The character with a Windows-1250 code, as UTF-8. A code outside 0..255 raises
// "Invalid procedure call or argument".
std::string CharFromCode(int64_t code);

// Length in bytes of the UTF-8 character starting at text[pos] (1 for a stray byte).
size_t Utf8CharLength(std::string_view text, size_t pos);

}  // namespace quillmoor
