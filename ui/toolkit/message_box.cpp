// The message box on Qt (see message_box.h).
#include "ui/toolkit/message_box.h"

// Qt
#include <QMessageBox>

namespace quillmoor::toolkit {

// Builds a box per call and blocks in its nested event loop, where timer ticks still arrive.
void MsgBox(QWidget* parent, const QString& text)
{
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromLatin1(kApplicationTitle));
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    // A copy, since replace edits in place; "a\r\nb" becomes "a\nb", a lone LF stays.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(shown);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

}  // namespace quillmoor::toolkit
