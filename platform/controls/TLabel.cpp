#include "TLabel.h"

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
    Pressed = event->button() == Qt::LeftButton;
}

void TLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click
        = Pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    Pressed = false;
    if (click)
        Dispatch(OnClick, this);
}
