// SHA-256 and base64, for the page's Content-Security-Policy: it names its own style sheet
// by its hash ('sha256-...'), so that no other style would apply.
#pragma once

// std
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillmoor::report {

std::array<uint8_t, 32> Sha256(std::string_view bytes);

// Standard base64 with "=" padding.
std::string Base64(const unsigned char* data, size_t size);

}  // namespace quillmoor::report
