// Texts that fit their controls (see fit_label.h).
#include "ui/toolkit/fit_label.h"

// Qt
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

// std
#include <algorithm>
#include <cmath>

namespace quillmoor::toolkit {

bool TextFits(const QFont& font, const QString& text, const QSize& box, int flags)
{
    const QRect needed = QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), box), flags, text);
    return needed.width() <= box.width() && needed.height() <= box.height();
}

namespace {

const QString kEllipsis = QStringLiteral("…");

// A tooltip holds at most this many characters: more than a screen shows at any size, so
// every text a person can read there is whole, while a text of millions of characters
// (one word of a hostile file) is not laid out whenever the pointer rests on its label.
constexpr qsizetype kLongestTip = 10000;

// Sizes are tried in half points: the largest smaller size that fits is at most half a
// point below the best one.
constexpr double kSizeStep = 0.5;

// No more lines than this can fit a box of that height at the font.
qsizetype MostLines(const QFont& font, int height)
{
    const QFontMetrics metrics(font);
    return height / std::max(1, std::min(metrics.height(), metrics.lineSpacing())) + 1;
}

// No more characters than this can show on one line of a box that wide, at any size we
// draw: a character drawn takes at least a pixel; the factor leaves room for the few
// narrower ones (hair spaces, accents that sit on their letter).
qsizetype MostCharactersPerLine(int width)
{
    return 4 * qsizetype{std::max(width, 0)} + 4;
}

// Where the part of text that a box can show at the smallest size ends, or -1 when all
// of text may show. Beyond it nothing can be visible, so a longer text is cut there
// before anything is laid out or measured: a description holding one word of millions of
// letters costs what the box shows, not what the word holds.
qsizetype VisibleReach(const QFont& smallest, const QString& text, const QSize& box, int flags)
{
    const qsizetype perLine = MostCharactersPerLine(box.width());
    if (flags & Qt::TextWordWrap) {
        // Wrapped: every line the box holds, each at most that many characters.
        const qsizetype reach = MostLines(smallest, box.height()) * (perLine + 1);
        return text.size() > reach ? reach : -1;
    }
    // One line per line of the text, each shown up to the box's edge only.
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        if (end - start > perLine)
            return start + perLine;
        start = end + 1;
    }
    return -1;
}

// The text cut from the end, at a character, until it and the mark fit the width.
QString CutToWidth(const QFontMetrics& metrics, const QString& line, int width)
{
    // A long line is first cut to about the width in one go: chopping character by
    // character through thousands of them would measure the line thousands of times.
    QString cut = metrics.horizontalAdvance(line) > width ? metrics.elidedText(line, Qt::ElideRight, width) : line;
    if (cut.endsWith(kEllipsis))
        cut.chop(kEllipsis.size());
    while (!cut.isEmpty() && metrics.horizontalAdvance(cut + kEllipsis) > width)
        cut.chop(1);
    // A space before the mark would look as if nothing were missing.
    while (cut.endsWith(QLatin1Char(' ')))
        cut.chop(1);
    return cut + kEllipsis;
}

// The first lines (at most `most`) that text takes when wrapped at word boundaries
// (anywhere inside a word too long for the width), line breaks of the text starting new
// lines.
QStringList WrappedLines(const QFont& font, const QString& text, int width, qsizetype most)
{
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        if (lines.size() >= most)
            break;
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < most; line = layout.createLine()) {
            line.setLineWidth(width);
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    return lines;
}

// The text cut to what the box shows at font: the lines that fit, the last of them ended
// with the mark. A text already cut short (more follows it) always ends with the mark.
QString Elided(const QFont& font, const QString& text, const QSize& box, int flags, bool cutShort)
{
    const QFontMetrics metrics(font);
    if (!(flags & Qt::TextWordWrap)) {
        // One line: what comes after a line break is cut too.
        const QString first = text.section(QLatin1Char('\n'), 0, 0);
        return CutToWidth(metrics, first, box.width());
    }
    // No more lines than this can fit the box's height: only those are laid out and
    // measured, so a description of thousands of lines costs what the box shows.
    const qsizetype most = MostLines(font, box.height());
    const QStringList lines = WrappedLines(font, text, box.width(), most + 1);
    // Whole lines only: as many as the box holds, measured as they are drawn, at least one.
    const int oneLine = flags & ~Qt::TextWordWrap;
    QStringList kept = lines.mid(0, most);
    while (kept.size() > 1 && !TextFits(font, kept.join(QLatin1Char('\n')), box, oneLine))
        kept.removeLast();
    if (cutShort || kept.size() < lines.size() || metrics.horizontalAdvance(kept.last()) > box.width())
        kept.last() = CutToWidth(metrics, kept.last(), box.width());
    return kept.join(QLatin1Char('\n'));
}

QFont SizedLike(const QFont& design, double pointSize)
{
    QFont font = design;
    font.setPointSizeF(pointSize);
    return font;
}

}  // namespace

QString TipFor(const QString& text)
{
    return text.size() > kLongestTip ? text.left(kLongestTip) + kEllipsis : text;
}

TextFit FitText(const QFont& design, const QString& text, const QSize& box, int flags)
{
    // Nothing to draw fits any box. Every fitted control starts empty, and asking for
    // the smallest size's metrics would load that size's face before the window is
    // first shown.
    if (text.isEmpty())
        return {design, text, false, false};
    // A font given in pixels has no point sizes to step through: it is only cut.
    const double designSize = design.pointSizeF();
    const bool smaller = designSize > kSmallestFittedPointSize;
    const QFont smallest = smaller ? SizedLike(design, kSmallestFittedPointSize) : design;
    // A text longer than the box can show at any size is cut at once, and only what can
    // be visible of it is laid out.
    const qsizetype reach = VisibleReach(smallest, text, box, flags);
    if (reach >= 0)
        return {smallest, Elided(smallest, text.left(reach), box, flags, true), smaller, true};
    // A text of more lines than the box holds even at the smallest size fits at no size:
    // it is cut at once, without measuring all of it at every size. A box of any height
    // from 0 counts one line at every size, so a text of one line needs no metrics here.
    const qsizetype lineCount = text.count(QLatin1Char('\n')) + 1;
    const bool tooManyLines =
        (lineCount > 1 || box.height() < 0) && lineCount > MostLines(smallest, box.height());
    if (!tooManyLines && TextFits(design, text, box, flags))
        return {design, text, false, false};
    if (smaller && !tooManyLines) {
        const int steps = static_cast<int>(std::floor((designSize - kSmallestFittedPointSize) / kSizeStep + 1e-9));
        for (int step = 1; step <= steps; ++step) {
            const QFont smaller = SizedLike(design, designSize - step * kSizeStep);
            if (TextFits(smaller, text, box, flags))
                return {smaller, text, true, false};
        }
    }
    return {smallest, Elided(smallest, text, box, flags, false), smaller, true};
}

FitLabel::FitLabel(QWidget* parent) : QLabel(parent)
{
    refit();
}

void FitLabel::setText(const QString& text)
{
    QLabel::setText(text);
    refit();
}

void FitLabel::clear()
{
    QLabel::clear();
    refit();
}

int FitLabel::drawFlags() const
{
    int flags = static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment()));
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    return flags;
}

void FitLabel::refit()
{
    m_fittedText = text();
    const TextFit fit = FitText(font(), text(), contentsRect().size(), drawFlags());
    const bool changed = fit.font != m_fit.font || fit.text != m_fit.text || fit.reduced() != m_fit.reduced();
    m_fit = fit;
    // The whole text where the drawing does not show all of it, or not at its size.
    const QString tip = m_fit.reduced() ? TipFor(text()) : QString();
    if (toolTip() != tip)
        setToolTip(tip);
    if (changed)
        update();
}

void FitLabel::paintEvent(QPaintEvent* event)
{
    if (text() != m_fittedText)
        refit();
    // A text that fits is the plain label's drawing, pixel for pixel.
    if (!m_fit.reduced()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(m_fit.font);
    // A cut text is already broken into the lines that fit.
    const int flags = m_fit.elided ? drawFlags() & ~Qt::TextWordWrap : drawFlags();
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), m_fit.text, foregroundRole());
}

void FitLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void FitLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        refit();
}

namespace {

const QString kFitterName = QStringLiteral("quillmoor-line-edit-fitter");

// Keeps one edit field fitted: on every change of its text and of its size.
class LineEditFitter : public QObject {
public:
    // What the field shows of its text.
    QString shown() const { return !m_cut.isEmpty() && !m_edit->isModified() ? m_cut : m_edit->text(); }

    LineEditFitter(QLineEdit* edit) : QObject(edit), m_edit(edit), m_design(edit->font())
    {
        setObjectName(kFitterName);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, &LineEditFitter::refit);
        refit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_edit && event->type() == QEvent::Resize)
            refit();
        // A name put there from code (a player picked from the list) that does not fit
        // even at 6 pt shows its start and the mark, as a label does; the field's own
        // drawing would show its end, cut through a letter at the left edge. Once the
        // user types, the field draws itself and scrolls as usual.
        if (watched == m_edit && event->type() == QEvent::Paint && !m_cut.isEmpty() && !m_edit->isModified()) {
            paintCut();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The field's panel as QLineEdit draws it.
    QStyleOptionFrame panel() const
    {
        QStyleOptionFrame option;
        option.initFrom(m_edit);
        option.rect = m_edit->rect();
        option.lineWidth =
            m_edit->hasFrame() ? m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_edit) : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        return option;
    }

    // Where QLineEdit puts its text: the panel's contents less the text margins and the
    // two pixels it keeps on either side of the text.
    QRect textRect(const QStyleOptionFrame& option) const
    {
        return m_edit->style()
            ->subElementRect(QStyle::SE_LineEditContents, &option, m_edit)
            .marginsRemoved(m_edit->textMargins())
            .adjusted(2, 0, -2, 0);
    }

    // The width the edit field gives its text: its text's place, less one for the cursor.
    int textWidth() const { return textRect(panel()).width() - 1; }

    void refit()
    {
        const QString shown = m_edit->text().isEmpty() ? m_edit->placeholderText() : m_edit->text();
        // One line, measured by its width alone: the field centres it vertically.
        const QSize box(textWidth(), QWIDGETSIZE_MAX);
        TextFit fit = FitText(m_design, shown, box, Qt::AlignLeft);
        // The text the user edits is never cut: at the smallest size it scrolls.
        const QFont font = fit.font;
        if (m_edit->font() != font)
            m_edit->setFont(font);
        const QString tip = fit.reduced() ? TipFor(shown) : QString();
        if (m_edit->toolTip() != tip)
            m_edit->setToolTip(tip);
        const QString cut = fit.elided && !m_edit->text().isEmpty() ? fit.text : QString();
        if (cut != m_cut) {
            m_cut = cut;
            m_edit->update();
        }
    }

    // The field's panel as QLineEdit draws it, and the cut text where it puts its text.
    void paintCut()
    {
        QPainter painter(m_edit);
        const QStyleOptionFrame option = panel();
        m_edit->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, m_edit);
        const QRect text = textRect(option);
        painter.setFont(m_edit->font());
        const QPalette::ColorGroup group = m_edit->isEnabled() ? QPalette::Normal : QPalette::Disabled;
        painter.setPen(m_edit->palette().color(group, QPalette::Text));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, m_cut);
    }

    QLineEdit* m_edit;
    QFont m_design;
    QString m_cut;  // the start of the text and the mark, while the text does not fit
};

}  // namespace

void FitLineEditText(QLineEdit* edit)
{
    new LineEditFitter(edit);
}

QString ShownText(const QLineEdit* edit)
{
    const auto* fitter = dynamic_cast<const LineEditFitter*>(edit->findChild<QObject*>(kFitterName, Qt::FindDirectChildrenOnly));
    return fitter ? fitter->shown() : edit->text();
}

void FitListEntries(QComboBox* list)
{
    QAbstractItemView* view = list->view();
    // An entry that is cut all the same shows its start, as every cut text here does.
    view->setTextElideMode(Qt::ElideRight);
    const QFontMetrics metrics(view->font());
    QStyle* style = view->style();
    // Around each entry's text: the item's margins, the list's frame, and its scroll bar
    // when there are more entries than the drop-down shows at once.
    int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 2 * view->frameWidth();
    if (list->count() > list->maxVisibleItems())
        margins += style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    // No wider than the room between the list's left edge and its screen's right edge.
    int room = QWIDGETSIZE_MAX;
    if (const QScreen* screen = list->screen())
        room = std::max(list->width(), screen->availableGeometry().right() - list->mapToGlobal(QPoint(0, 0)).x() + 1);
    const int roomForText = room - margins;
    int widest = 0;
    for (int i = 0; i < list->count(); ++i) {
        const QString entry = list->itemText(i);
        // Measured as far as the room reaches: a name of millions of letters is not laid
        // out whole.
        const int width = metrics.horizontalAdvance(entry.left(MostCharactersPerLine(roomForText)));
        widest = std::max(widest, width);
        // The whole entry on the pointer where even that room cuts it.
        list->setItemData(i, width > roomForText ? QVariant(TipFor(entry)) : QVariant(), Qt::ToolTipRole);
    }
    view->setMinimumWidth(std::min(widest + margins, room));
}

}  // namespace quillmoor::toolkit
