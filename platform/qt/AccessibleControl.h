#pragma once

// What assistive tools see of the form and of the windowless controls that Qt describes
// poorly: the form is a window (a frame) rather than a plain container, the image is a
// graphic, an announcement is a notification, and a label or an image that takes clicks
// offers the action "Press", which does what a click with the mouse does.

#include <QAccessibleWidget>

#include <functional>

class AccessibleControl : public QAccessibleWidget
{
public:
    // click is called for the action; it is offered only while the control is shown.
    AccessibleControl(QWidget *control, QAccessible::Role role, std::function<void()> click = {});

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // Installs the factory that gives TForm, TLabel, TImage and Announcement their interfaces; call it
    // before the first control is asked for its interface.
    static void Install();

private:
    std::function<void()> Click;
};
