#include "TEdit.h"

#include <QFocusEvent>

#include <limits>

TEdit::TEdit(QWidget *parent, int left, int top, int width, int height, const QString &text)
    : QLineEdit(text, parent)
{
    // QLineEdit stops at 32767 characters unless told otherwise.
    setMaxLength(std::numeric_limits<int>::max());
    setGeometry(left, top, width, height);
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A window that comes back to the front keeps the selection it had.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason
        && (reason != Qt::ActiveWindowFocusReason || !Entered))
        selectAll();
    Entered = true;
}
