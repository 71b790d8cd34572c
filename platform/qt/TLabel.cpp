#include "TLabel.h"

#include "QtShortCut.h"
#include "QtString.h"
#include "TApplication.h"

#include <QMouseEvent>
#include <QShortcut>

TLabel::TLabel(QWidget *parent, int left, int top, int width, int height, QStringView caption)
    : QLabel(parent)
{
    // Set here, not by QLabel's constructor: the change of text may ask for the label's
    // accessible interface, and made while the label is only a QLabel it would be Qt's own.
    setText(caption.toString());
    setGeometry(left, top, width, height);
    adjustSize();
}

void TLabel::SetCaption(QStringView caption)
{
    setText(caption.toString());
    adjustSize();
}

// Qt keeps a shortcut of a hidden widget inactive, so the key does nothing until the label
// is shown, and it leaves the key to a focused control that takes it as typing.
void TLabel::SetShortCut(TShortCut key)
{
    connect(new QShortcut(ToKeySequence(key), this), &QShortcut::activated, this, &TLabel::Click);
}

void TLabel::Click()
{
    if (isVisible())
        Dispatch(OnClick, this);
}

void TLabel::mousePressEvent(QMouseEvent *event)
{
    Mouse.Press(*event);
}

void TLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (Mouse.Release(*event, rect()))
        Click();
}
