#pragma once

// A push button. Space and Enter press it while it has the focus; Enter elsewhere does not
// (no button of the form is the default one).

#include "TNotifyEvent.h"

#include <QPushButton>

class TButton : public QPushButton, public TObject
{
public:
    TButton(QWidget *parent, int left, int top, int width, int height, QStringView caption);

    void SetCaption(QStringView caption) { setText(caption.toString()); }

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
