// How a run-time element of a control array is made from its template (see control_array.h).
#include "ui/toolkit/control_array.h"

namespace quillmoor::toolkit {

namespace {

template <typename T>
void CopyCommon(const T& templ, T* control)
{
    control->hide();
    control->setFont(templ.font());
    control->setPalette(templ.palette());
    control->setAutoFillBackground(templ.autoFillBackground());
    SetTwipsGeometry(control, TwipsGeometry(&templ));
}

}  // namespace

QLabel* CloneControl(const QLabel& templ)
{
    auto* label = new QLabel(templ.parentWidget());
    CopyCommon(templ, label);
    label->setAlignment(templ.alignment());
    label->setWordWrap(templ.wordWrap());
    label->setTextFormat(templ.textFormat());
    label->setText(templ.text());
    // Labels lie beneath buttons, also when they are created after them.
    label->lower();
    return label;
}

PictureBox* CloneControl(const PictureBox& templ)
{
    auto* box = new PictureBox(templ.parentWidget());
    CopyCommon(templ, box);
    box->setBackgroundRole(templ.backgroundRole());
    box->setPicture(templ.picture());
    box->setFocusPolicy(templ.focusPolicy());
    box->setDescriber(templ.describer());
    box->setStepper(templ.stepper());
    return box;
}

}  // namespace quillmoor::toolkit
