#pragma once

// A top-level window. Width and Height are the outer size, frame included; the controls
// stand at fixed places in the client area, and the window shows no scroll bars. Alt with a
// key is a key of the window, never typing: its controls' shortcut keys Alt+digit work on any
// keyboard layout, and no other Alt combination types into the focused control (see
// eventFilter).

#include "Announcement.h"
#include "TControlCanvas.h"
#include "TNotifyEvent.h"

#include <QSize>
#include <QWidget>

#include <optional>

class TForm : public QWidget, public TObject
{
public:
    TForm();

    void SetCaption(QStringView caption) { setWindowTitle(caption.toString()); }

    void SetClientSize(int width, int height) { resize(width, height); }

    void SetColor(TColor color);
    void SetFont(QStringView name, int height);
    // The icon resource of that name becomes the window's icon.
    void LoadIcon(QStringView name);

    void SetAccessibleDescription(QStringView description)
    {
        setAccessibleDescription(description.toString());
    }

    int Width() const { return OuterFrame().width(); }

    int Height() const { return OuterFrame().height(); }

    void SetWidth(int width);
    void SetHeight(int height);

    // Called by the application once the derived form is built: puts the canvas's layer in
    // its place among the controls, then runs OnCreate.
    void AfterConstruction();

    // Has a screen reader read the text out, where the window shows something new away from
    // the focus; the focus and the pixels stay as they are.
    void Announce(QStringView text) { Announcer.Say(text.toString()); }

    TNotifyEvent OnCreate;
    TControlCanvas *const Canvas = &FormCanvas;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ApplyOuterSize();
    // The outer size in logical pixels. On a scaled screen Qt adds the frame's sides each
    // rounded, so a frame of one device pixel on either side of a window at scale 2 would
    // count as two logical pixels, not one: there the frame is taken in device pixels.
    QSize OuterFrame() const;
    void ApplyColor();

    // The outer size asked for while the frame was still unknown. Declared before the canvas:
    // event() reads it while the canvas adds its layer to the form.
    std::optional<QSize> OuterSize;
    std::optional<TColor> Color; // until SetColor, the palette's own window colour
    TControlCanvas FormCanvas;
    Announcement Announcer { this };
};
