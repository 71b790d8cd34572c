#include "AccessibleControl.h"

#include "Announcement.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"

#include <QLabel>

namespace {

QAccessibleInterface *Factory(const QString & /*key*/, QObject *object)
{
    if (auto *label = dynamic_cast<TLabel *>(object))
        return new AccessibleControl(label, QAccessible::StaticText, [label] {
            label->Click();
        });
    if (auto *image = dynamic_cast<TImage *>(object))
        return new AccessibleControl(image, QAccessible::Graphic, [image] {
            image->Click();
        });
    if (auto *form = dynamic_cast<TForm *>(object))
        return new AccessibleControl(form, QAccessible::Window);
    if (auto *announcement = dynamic_cast<Announcement *>(object))
        return new AccessibleControl(announcement, QAccessible::Notification);
    return nullptr;
}

} // namespace

AccessibleControl::AccessibleControl(QWidget *control, QAccessible::Role role, std::function<void()> click)
    : QAccessibleWidget(control, role)
    , Click(std::move(click))
{ }

// A label is named by its caption, as Qt names its own labels.
QString AccessibleControl::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        if (const auto *label = qobject_cast<const QLabel *>(widget()))
            return label->text();
    }
    return QAccessibleWidget::text(t);
}

QStringList AccessibleControl::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (Click && widget()->isVisible())
        names.prepend(pressAction());
    return names;
}

void AccessibleControl::doAction(const QString &actionName)
{
    if (actionName == pressAction() && Click && widget()->isVisible())
        Click();
    else
        QAccessibleWidget::doAction(actionName);
}

void AccessibleControl::Install()
{
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(&Factory), true);
}
