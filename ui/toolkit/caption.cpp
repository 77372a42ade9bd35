// Core texts as captions (see caption.h).
#include "ui/toolkit/caption.h"

namespace quillmoor::toolkit {

QString Caption(std::string_view utf8)
{
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace quillmoor::toolkit
