#pragma once

// One step done the same way to one of the program's text controls and to the stock widget it
// is compared with, and a case: a control, its width, its start text and the steps.
//
// A script writes steps as strings, one sign for each kind:
//   Ctrl+Left   a key sequence (any string that is none of the below)
//   'text       text typed, one key event for each code point
//   !text       text committed by an input method
//   =text       text put on the clipboard by another program
//   %text       text made the primary selection by another program
//   @P          a click at the point P; Shift+@P a click with Shift
//   @@P, @@@P   a double and a triple click
//   ~P          a middle click
//   #P>Q        a drag with the left button from P to Q
//   ^P:text     text dropped at P
//   *N          N notches of the wheel, up when positive; Shift+*N, Ctrl+*N with modifiers
// A point P is "x" or "x,y": y is the row, in the memo's view from its top, in the line edit
// from its middle (0 when left out); or "[n]", in the memo the point of text position n as the
// stock widget shows it.

#include <QString>
#include <QStringList>

#include <vector>

namespace Stock {

struct Step
{
    enum class Kind {
        Key,
        Type,
        Commit,
        Click,
        DoubleClick,
        TripleClick,
        Drag,
        MiddleClick,
        Drop,
        Wheel,
        SetClipboard,
        SetSelection
    };
    Kind What = Kind::Key;
    int Key = 0; // Key: the key; Wheel: the notches
    int Modifiers = 0;
    QString Text;
    int X = 0;
    int Y = 0;
    int X2 = 0; // Drag: where it ends
    int Y2 = 0;
    bool AtText = false; // X is a text position, shown where the stock widget shows it

    bool IsMouse() const
    {
        return What == Kind::Click || What == Kind::DoubleClick || What == Kind::TripleClick
            || What == Kind::Drag || What == Kind::MiddleClick || What == Kind::Drop;
    }

    bool IsKey(int key) const { return What == Kind::Key && Key == key; }
};

// The builders, one for each kind.
Step Key(int key, int modifiers = 0);
Step Type(const QString &text);
Step Commit(const QString &text);
Step Click(int x, int y = 0, int modifiers = 0);
Step DoubleClick(int x, int y = 0);
Step TripleClick(int x, int y = 0);
Step Drag(int x, int y, int x2, int y2);
Step MiddleClick(int x, int y = 0);
Step Drop(int x, int y, const QString &text);
Step Wheel(int notches, int modifiers = 0);
Step SetClipboard(const QString &text);
Step SetSelection(const QString &text);

// The steps of a script (see above); a step that cannot be read ends the program.
std::vector<Step> Script(const QStringList &steps);
// A step as a script writes it.
QString ScriptOf(const Step &step);

enum class Control { Edit, Memo };

struct Case
{
    Control Target = Control::Edit;
    int Width = 300;
    QString StartText;
    std::vector<Step> Steps;
};

} // namespace Stock
