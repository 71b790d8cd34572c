#pragma once

// The editing rules the edit box and the memo share, as Qt's line control and text document
// share one layer beneath QLineEdit and QPlainTextEdit: which key text is typing, which keys a
// text control keeps from the window's shortcuts, where word runs end, the edit menu, and the
// part of a change that assistive technology is sent. What the two do differently on purpose
// (undo, selection, layout, the keys and the mouse) stays in each control.

#include <QChar>
#include <QString>

#include <array>
#include <functional>
#include <string_view>

class QKeyEvent;
class QMenu;
class QWidget;

namespace TextEditingRules {

enum class Control { Line, Memo };

// Whether the key's text goes into the text as typed: format characters (joiners, marks of
// direction) always, else printable, private-use and supplementary characters without Ctrl;
// Tab too in the memo. Ctrl with Alt, which stands for AltGr on Windows, types.
bool IsTyping(const QKeyEvent &event, Control control);

// Whether a focused text control takes the key before any shortcut of the window.
bool KeepsFromShortcuts(const QKeyEvent &event, Control control);

// The characters that end a word without belonging to the next, as in Qt's text engine. Inline
// and a table, since a word read or a word move asks for every character it passes over.
inline constexpr std::array<bool, 128> WordSeparators = [] {
    std::array<bool, 128> table {};
    for (const char16_t c : std::u16string_view(u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\"))
        table[c] = true;
    return table;
}();

inline bool IsWordSeparator(QChar c)
{
    return c.unicode() < WordSeparators.size() && WordSeparators[c.unicode()];
}

// A word move as Qt's text layout makes it over the paragraph [start, end) of text, which the
// memo may lay out in pieces: forward past a run of separators or of other characters up to a
// blank, then past the blanks; backward the same in reverse. At the paragraph's end it steps over
// the line end.
qsizetype WordMove(const QString &text, qsizetype position, qsizetype start, qsizetype end, bool forward);

// The longest text of a change that an accessibility event carries: readers speak the start
// of a change and fetch the rest when asked.
constexpr qsizetype ExcerptLength = 1024;
QString Excerpt(const QString &text, qsizetype from, qsizetype length);

// The edit menu of a text control, its entries named as Qt's own in context (Qt's translation
// context of the stock widget's menu), with their shortcuts unless the application asks for none
// (Qt::AA_DontShowShortcutsInContextMenus).
struct MenuEntry
{
    bool Enabled = false;
    std::function<void()> Run;
};

struct MenuEntries
{
    MenuEntry Undo, Redo, Cut, Copy, Paste, Delete, SelectAll;
};

QMenu *EditMenu(QWidget *owner, const char *context, const MenuEntries &entries);

} // namespace TextEditingRules
