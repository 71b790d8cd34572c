#pragma once

// A control that has a screen reader read out a text that appears away from the focus, such as
// the counts of an analysis or an explanation loaded into the memo, while the focus stays where
// it is. It has no size and paints nothing, so the window looks and takes clicks as without it.
// Readers drop a change of name or description of a control that has no focus, and Qt 6.4
// gives alerts and status bars no event that they read; a notification that is shown, though,
// is read out every time, so Say shows one with the text as its name and hides it again.

#include <QWidget>

class Announcement : public QWidget
{
public:
    explicit Announcement(QWidget *parent);

    void Say(const QString &text);
};
