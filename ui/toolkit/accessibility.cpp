// Enter on a button, and the accessible texts (see accessibility.h).
#include "ui/toolkit/accessibility.h"

// Qt
#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

namespace quillmoor::toolkit {

namespace {

// Sits on one button as its child and turns Enter and Return into a click. The button
// must be enabled and visible to get the key at all, so a click here is one the user could
// make with the mouse.
class EnterPresses : public QObject {
public:
    explicit EnterPresses(QAbstractButton* button) : QObject(button) { button->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat()
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = static_cast<QAbstractButton*>(watched);
        if (!button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

}  // namespace

void PressOnEnter(QAbstractButton* button)
{
    new EnterPresses(button);
}

void SetAccessibleTexts(QWidget* widget, const char* name, const char* description)
{
    widget->setAccessibleName(QString::fromUtf8(name));
    widget->setAccessibleDescription(QString::fromUtf8(description));
}

}  // namespace quillmoor::toolkit
