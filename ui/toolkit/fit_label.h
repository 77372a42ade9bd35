// Texts that fit their controls. The window's controls keep the places and sizes of the
// design, and nothing there reacts to a resize, so a long value (a five-digit event
// counter, a large amount of nectar, a five-line event description) would be cut off at
// the control's edge with no sign that anything is missing: a user would read a wrong
// number. Here such a text is drawn in the largest smaller size of the same face that
// fits, down to 6 pt; a text that does not fit even at 6 pt is cut at the end of its last
// visible line and marked with "…". Whenever the text is drawn smaller or cut, the
// control's tooltip holds the whole text (see TipFor).
//
// Fitting costs what the control shows, not what the text holds: a text longer than the
// box can show at any size (a word of millions of letters) is cut before anything of it
// is laid out or measured.
//
// Invariants a reader must keep:
// - A text that fits at the control's own (design) font is drawn exactly as the plain
//   Qt control draws it: same font, same pixels. Only texts that would be cut change.
// - A label's text() stays the whole text; only the drawing is fitted.
// - Wrapped labels show whole lines only: every drawn line fits the box completely.
#pragma once

// Qt
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QSize>
#include <QString>

class QLineEdit;

namespace quillmoor::toolkit {

// The smallest size a fitted text is drawn at.
inline constexpr double kSmallestFittedPointSize = 6.0;

// How a text is drawn in a box: the font, the text (whole, or cut and marked with "…",
// its lines joined by "\n"), and whether either differs from the design.
struct TextFit {
    QFont font;
    QString text;
    bool smaller = false;
    bool elided = false;
    bool reduced() const { return smaller || elided; }
};

// Fits text into a box of size box under the drawing flags (alignment, and
// Qt::TextWordWrap for a label whose long lines wrap), starting from the design font.
TextFit FitText(const QFont& design, const QString& text, const QSize& box, int flags);

// The tooltip of a control whose text is reduced: the whole text, up to a length no
// screen shows anyway; a longer one is cut there and marked with "…".
QString TipFor(const QString& text);

// Whether text, drawn with font under flags, lies wholly inside a box of size box.
bool TextFits(const QFont& font, const QString& text, const QSize& box, int flags);

// A label that fits its text: the design font is the label's font(); text() is the
// whole text. Use it through this type: setText and clear refit the text and its
// tooltip at once. (A text set through QLabel itself is refitted when it is drawn, so it
// never shows a fitting of another text, but its tooltip waits until then.)
class FitLabel : public QLabel {
    Q_OBJECT
public:
    explicit FitLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    void clear();

    // How the text is drawn now.
    const TextFit& fit() const { return m_fit; }
    // The drawing flags of the label: its alignment, and word wrap when it wraps.
    int drawFlags() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refit();

    TextFit m_fit;
    QString m_fittedText;  // the text m_fit was made for
};

// Makes a one-line edit field (the player list's) fit its text the same way: smaller
// sizes of its font down to 6 pt, and the tooltip with the whole text while it is drawn
// smaller. A text put there from code that does not fit even at 6 pt shows its start and
// "…", as a label does; the text the user types is never cut: the field scrolls as usual.
// The edit field's font at the time of the call is its design font.
void FitLineEditText(QLineEdit* edit);

// What such an edit field shows of its text: the text, or its start and "…" while it is
// cut.
QString ShownText(const QLineEdit* edit);

// Makes a drop-down list show its entries whole: the list as wide as its widest entry,
// up to the room its screen leaves right of it; an entry wider even than that shows its
// start and "…" and holds the whole entry in its tooltip. Call after filling the list.
void FitListEntries(QComboBox* list);

// A drop-down list that fits its entries (FitListEntries) each time it opens: only then
// are they seen, and the room right of it is where the list stands at that moment. A list
// refilled on every event step of a long game is not measured on every step.
class FittedComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override
    {
        FitListEntries(this);
        QComboBox::showPopup();
    }
};

}  // namespace quillmoor::toolkit
