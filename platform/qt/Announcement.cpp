#include "Announcement.h"

Announcement::Announcement(QWidget *parent)
    : QWidget(parent)
{
    setGeometry(0, 0, 0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Hidden explicitly, or it would be shown with the window.
    hide();
}

// Hidden again at once: between two texts it is not there for a reader to find, and each text
// is a new showing, also when it repeats the last one.
void Announcement::Say(const QString &text)
{
    setAccessibleName(text);
    show();
    hide();
}
