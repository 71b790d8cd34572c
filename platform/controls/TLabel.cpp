#include "TLabel.h"

#include "TApplication.h"

#include <QMouseEvent>

TLabel::TLabel(QWidget *parent, int left, int top, int width, int height, const QString &caption)
    : QLabel(caption, parent)
{
    setGeometry(left, top, width, height);
    adjustSize();
}

void TLabel::SetCaption(const QString &caption)
{
    setText(caption);
    adjustSize();
}

void TLabel::mousePressEvent(QMouseEvent *event)
{
    Click.Press(*event);
}

void TLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (Click.Release(*event, rect()))
        Dispatch(OnClick, this);
}
