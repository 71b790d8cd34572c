#pragma once

// A line of text whose width follows the text (AutoSize). A click is the left button pressed
// on the label and released over it; a hidden label takes no clicks and no focus.

#include "MouseClick.h"
#include "TNotifyEvent.h"

#include <QLabel>

class TLabel : public QLabel
{
public:
    TLabel(QWidget *parent, int left, int top, int width, int height, const QString &caption);

    void SetCaption(const QString &caption);

    void SetVisible(bool visible) { setVisible(visible); }

    TNotifyEvent OnClick;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    MouseClick Click;
};
