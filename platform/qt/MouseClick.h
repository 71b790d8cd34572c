#pragma once

// A click on a control is the left button pressed on it and released over it; a press that
// leaves the control, or a release of another button, is no click.

#include <QMouseEvent>
#include <QRect>

class MouseClick
{
public:
    void Press(const QMouseEvent &event) { Pressed = event.button() == Qt::LeftButton; }

    // True when this release ends a click on a control that covers area.
    bool Release(const QMouseEvent &event, const QRect &area)
    {
        const bool click
            = Pressed && event.button() == Qt::LeftButton && area.contains(event.position().toPoint());
        Pressed = false;
        return click;
    }

private:
    bool Pressed = false;
};
