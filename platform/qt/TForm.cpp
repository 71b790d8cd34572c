#include "TForm.h"

#include "AccessibleControl.h"
#include "FontFace.h"
#include "FrameExtents.h"
#include "IconGroup.h"
#include "TApplication.h"
#include "TEdit.h"
#include "TMemo.h"
#include "TextEditingRules.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QShortcut>

TForm::TForm()
    : FormCanvas(this)
{
    AccessibleControl::Install();
}

// The canvas fills its text cells in the form's colour, as the background behind them.
void TForm::SetColor(TColor color)
{
    Color = color;
    Canvas->Brush.Color = color;
    ApplyColor();
    setAutoFillBackground(true);
}

// A system colour follows the application's palette, also when the desktop's scheme changes
// while the program runs.
void TForm::ApplyColor()
{
    const QPalette application = QGuiApplication::palette();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorToRGB(*Color, &application));
    setPalette(palette);
}

void TForm::SetFont(QStringView name, int height)
{
    setFont(FontFace(name.toString(), height));
}

void TForm::LoadIcon(QStringView name)
{
    setWindowIcon(IconGroup(QStringLiteral(":/") + name.toString()));
}

void TForm::SetWidth(int width)
{
    OuterSize = QSize(width, OuterSize ? OuterSize->height() : Height());
    ApplyOuterSize();
}

void TForm::SetHeight(int height)
{
    OuterSize = QSize(OuterSize ? OuterSize->width() : Width(), height);
    ApplyOuterSize();
}

QSize TForm::OuterFrame() const
{
    const qreal scale = devicePixelRatioF();
    if (scale != 1) {
        if (const std::optional<QMargins> frame = DeviceFrameExtents(*this)) {
            // Qt places the client area at its size times the scale, rounded.
            const QSize client = size() * scale;
            return QSize(qRound((client.width() + frame->left() + frame->right()) / scale),
                qRound((client.height() + frame->top() + frame->bottom()) / scale));
        }
    }
    return frameGeometry().size();
}

// Under a window manager the frame is known only once the window is mapped; until then the
// client area takes the whole outer size, and the frame is taken off as soon as it is known.
// Without a window manager there is no frame, and outer size equals client size.
void TForm::ApplyOuterSize()
{
    const QSize frame = OuterFrame() - size();
    const QSize outer = *OuterSize;
    // Done before the resize, whose events come back here: at a fractional scale the frame in
    // logical pixels depends on the client size, and would be chased back and forth.
    if (!frame.isNull())
        OuterSize.reset();
    resize(outer - frame);
}

bool TForm::event(QEvent *event)
{
    if (OuterSize && OuterFrame() != size())
        ApplyOuterSize();
    const bool handled = QWidget::event(event);
    // After QWidget has taken on the new palette's other colours.
    if (event->type() == QEvent::ApplicationPaletteChange && Color)
        ApplyColor();
    return handled;
}

namespace {

// The digit of a key of the number row by its place on the keyboard, whatever the layout types
// there: X11 and Wayland give the XKB key code, 10 to 19 for the keys 1 to 9 and 0. -1 for
// any other key.
int NumberRowDigit(const QKeyEvent &event)
{
    const quint32 code = event.nativeScanCode();
    if (code < 10 || code > 19)
        return -1;
    return int(code - 9) % 10;
}

// Whether the key types a character: Alt with a key of the number row, a letter or Space does
// on X11, and the controls would insert it. In a text control Alt with a key that it would not
// type, such as Backspace, is an editing key and the control's, as in Qt's own. AltGr, which
// types the characters of the layout's third level, is no Alt: Qt on X11 gives it as
// GroupSwitchModifier without Alt (AltGr+Q on the Czech layout is a backslash with that
// modifier). Ctrl+Alt, which stands for AltGr on Windows, is left alone as well.
bool AltTypes(const QKeyEvent &event, const QObject *receiver)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (!modifiers.testFlag(Qt::AltModifier) || (modifiers & (Qt::ControlModifier | Qt::GroupSwitchModifier))
        || event.text().isEmpty())
        return false;
    if (qobject_cast<const TEdit *>(receiver) || qobject_cast<const TMemo *>(receiver))
        return TextEditingRules::IsTyping(event, TextEditingRules::Control::Memo);
    return true;
}

} // namespace

// Alt with a key is a key of the window, as on the classic platform, where it never reaches
// an edit control as a character. On a layout whose number row types letters (the Czech one
// types + ě š č ř ž ý á í é), Alt with a key of that row stands for Alt with the key's digit,
// as there, whose digit keys are the same on every layout; Qt's shortcuts know only the
// character. So such a key runs the shortcut of its digit before the focused control can type
// the character, as Alt with the digit itself does; and any Alt combination left over, such as
// the key of a label still hidden, is dropped instead of typed.
bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto &key = *static_cast<QKeyEvent *>(event);
    const int digit = NumberRowDigit(key);
    if (digit >= 0 && key.modifiers() == Qt::AltModifier) {
        const QKeySequence keys(QKeyCombination(Qt::AltModifier, Qt::Key(Qt::Key_0 + digit)));
        for (QShortcut *shortcut : findChildren<QShortcut *>()) {
            const auto *owner = qobject_cast<QWidget *>(shortcut->parent());
            if (shortcut->key() == keys && shortcut->isEnabled() && owner && owner->isVisible()) {
                Q_EMIT shortcut->activated();
                return true;
            }
        }
    }
    return AltTypes(key, watched);
}

void TForm::AfterConstruction()
{
    // The canvas's layer lies above the windowless controls (labels, images) and below the
    // controls that have a window of their own, which are those that take the focus.
    Canvas->Overlay()->raise();
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->focusPolicy() != Qt::NoFocus) {
            child->raise();
            child->installEventFilter(this);
        }
    }
    Dispatch(OnCreate, this);
}
