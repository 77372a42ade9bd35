// Texts of the core (UTF-8, lines joined by CR LF) as captions of Qt controls, where a
// line break is a lone LF.
#pragma once

// Qt
#include <QString>

// std
#include <string_view>

namespace quillmoor::toolkit {

QString Caption(std::string_view utf8);

}  // namespace quillmoor::toolkit
