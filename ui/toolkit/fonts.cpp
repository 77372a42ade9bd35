// The window's fonts and their free stand-ins (see fonts.h).
#include "ui/toolkit/fonts.h"

// own
#include "ui/toolkit/twips.h"

// Qt
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

// std
#include <cmath>

namespace quillmoor::toolkit {

namespace {

const QString kSansSerif = QStringLiteral("MS Sans Serif");
const QString kComic = QStringLiteral("Comic Sans MS");

}  // namespace

void InstallFontSubstitutes()
{
    static const bool installed = [] {
        // DejaVu Sans comes with every build; its lines are as tall as the original's, so
        // four lines of an event's text fit their label. It runs wider: see DefaultFont.
        QFont::insertSubstitutions(kSansSerif, {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(kComic, {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
        return true;
    }();
    (void)installed;
}

QFont DefaultFont()
{
    InstallFontSubstitutes();
    QFont font(kSansSerif, 8);
    font.setStyleHint(QFont::SansSerif);
    // The tightest caption of the design: "Mnozstvi nektaru" in its 1215-twip label. A
    // stand-in face that runs wider is condensed just enough for it to fit, so no caption
    // is cut off; the original face fits as it is.
    const QString tightest = QStringLiteral("Mnozstvi nektaru");
    constexpr double kTightestLabelTwips = 1215;
    const int available = TwipsToPixels(kTightestLabelTwips);
    const int needed = QFontMetrics(font).horizontalAdvance(tightest);
    if (needed <= available)
        return font;
    // Hinting rounds each glyph, so the first guess can still be a pixel too wide.
    for (int stretch = static_cast<int>(std::floor(100.0 * available / needed)); stretch >= 50; --stretch) {
        font.setStretch(stretch);
        if (QFontMetrics(font).horizontalAdvance(tightest) <= available)
            break;
    }
    return font;
}

QFont CoordinateFont()
{
    InstallFontSubstitutes();
    QFont font(kSansSerif, 12);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont TimeFont()
{
    InstallFontSubstitutes();
    QFont font(kComic, 12, QFont::Bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace quillmoor::toolkit
