#include "TButton.h"

#include "TApplication.h"

#include <QKeyEvent>

TButton::TButton(QWidget *parent, int left, int top, int width, int height, QStringView caption)
    : QPushButton(caption.toString(), parent)
{
    setGeometry(left, top, width, height);
    connect(this, &QPushButton::clicked, this, [this] {
        Dispatch(OnClick, this);
    });
}

void TButton::keyPressEvent(QKeyEvent *event)
{
    // Outside a dialog a focused QPushButton ignores Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
