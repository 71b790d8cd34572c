#pragma once

// A line of text whose width follows the text (AutoSize). A click is the left button pressed
// on the label and released over it, a key of the window (SetShortCut) or the accessibility
// action; a hidden label takes no clicks in any of these ways, and never takes the focus.

#include "MouseClick.h"
#include "TNotifyEvent.h"
#include "TShortCut.h"
#include "UnicodeString.h"

#include <QLabel>

class TLabel : public QLabel, public TObject
{
public:
    TLabel(QWidget *parent, int left, int top, int width, int height, QStringView caption);

    void SetCaption(QStringView caption);

    void SetVisible(bool visible) { setVisible(visible); }

    void SetAccessibleDescription(QStringView description)
    {
        setAccessibleDescription(description.toString());
    }

    // A key combination anywhere in the window that clicks the label while it is shown.
    void SetShortCut(TShortCut key);

    // Runs OnClick, as a click with the mouse does, if the label is shown.
    void Click();

    TNotifyEvent OnClick;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    MouseClick Mouse;
};
