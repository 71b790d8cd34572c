#include "TextEditingRules.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace TextEditingRules {

bool IsTyping(const QKeyEvent &event, Control control)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse
        || (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate())
        || (control == Control::Memo && first == u'\t');
}

bool KeepsFromShortcuts(const QKeyEvent &event, Control control)
{
    static const QKeySequence::StandardKey common[] = { QKeySequence::Copy, QKeySequence::Paste,
        QKeySequence::Cut, QKeySequence::Redo, QKeySequence::Undo, QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord, QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument, QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord,
        QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine, QKeySequence::SelectStartOfBlock,
        QKeySequence::SelectEndOfBlock, QKeySequence::SelectStartOfDocument,
        QKeySequence::SelectEndOfDocument, QKeySequence::SelectAll };
    // QLineEdit keeps a few more.
    static const QKeySequence::StandardKey line[]
        = { QKeySequence::MoveToEndOfLine, QKeySequence::DeleteCompleteLine };
    for (const QKeySequence::StandardKey key : common) {
        if (event.matches(key))
            return true;
    }
    if (control == Control::Line) {
        for (const QKeySequence::StandardKey key : line) {
            if (event.matches(key))
                return true;
        }
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier && modifiers != Qt::KeypadModifier)
        return false;
    switch (event.key()) {
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Tab:
        return control == Control::Memo;
    default:
        return event.key() < Qt::Key_Escape;
    }
}

qsizetype WordMove(const QString &text, qsizetype position, qsizetype start, qsizetype end, bool forward)
{
    const auto blank = [&text](qsizetype i) {
        return text[i].isSpace();
    };
    const auto separator = [&text](qsizetype i) {
        return IsWordSeparator(text[i]);
    };
    if (forward) {
        if (position >= end)
            return std::min(position + 1, text.size());
        if (separator(position)) {
            while (position < end && separator(position))
                ++position;
        } else {
            while (position < end && !blank(position) && !separator(position))
                ++position;
        }
        while (position < end && blank(position))
            ++position;
        return position;
    }
    if (position <= start)
        return std::max(position - 1, qsizetype(0));
    while (position > start && blank(position - 1))
        --position;
    if (position > start && separator(position - 1)) {
        while (position > start && separator(position - 1))
            --position;
    } else {
        while (position > start && !blank(position - 1) && !separator(position - 1))
            --position;
    }
    return position;
}

QString Excerpt(const QString &text, qsizetype from, qsizetype length)
{
    return text.mid(from, std::min(length, ExcerptLength));
}

QMenu *EditMenu(QWidget *owner, const char *context, const MenuEntries &entries)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName(u"qt_edit_menu"_s);
    const auto add
        = [menu, context](const char *text, QKeySequence::StandardKey key, const MenuEntry &entry) {
              QString label = QCoreApplication::translate(context, text);
              if (key != QKeySequence::UnknownKey
                  && !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
                  label += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
              QAction *action = menu->addAction(label);
              action->setEnabled(entry.Enabled);
              QObject::connect(action, &QAction::triggered, menu, entry.Run);
          };
    add(QT_TRANSLATE_NOOP("QLineEdit", "&Undo"), QKeySequence::Undo, entries.Undo);
    add(QT_TRANSLATE_NOOP("QLineEdit", "&Redo"), QKeySequence::Redo, entries.Redo);
    menu->addSeparator();
    add(QT_TRANSLATE_NOOP("QLineEdit", "Cu&t"), QKeySequence::Cut, entries.Cut);
    add(QT_TRANSLATE_NOOP("QLineEdit", "&Copy"), QKeySequence::Copy, entries.Copy);
    add(QT_TRANSLATE_NOOP("QLineEdit", "&Paste"), QKeySequence::Paste, entries.Paste);
    add(QT_TRANSLATE_NOOP("QLineEdit", "Delete"), QKeySequence::UnknownKey, entries.Delete);
    menu->addSeparator();
    add(QT_TRANSLATE_NOOP("QLineEdit", "Select All"), QKeySequence::SelectAll, entries.SelectAll);
    return menu;
}

} // namespace TextEditingRules
