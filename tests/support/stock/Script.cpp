#include "Step.h"

#include <QKeySequence>

using namespace Qt::StringLiterals;

namespace Stock {

Step Key(int key, int modifiers)
{
    Step step;
    step.Key = key;
    step.Modifiers = modifiers;
    return step;
}

namespace {

Step WithText(Step::Kind kind, const QString &text)
{
    Step step;
    step.What = kind;
    step.Text = text;
    return step;
}

Step At(Step::Kind kind, int x, int y, int modifiers = 0)
{
    Step step;
    step.What = kind;
    step.X = x;
    step.Y = y;
    step.Modifiers = modifiers;
    return step;
}

} // namespace

Step Type(const QString &text)
{
    return WithText(Step::Kind::Type, text);
}

Step Commit(const QString &text)
{
    return WithText(Step::Kind::Commit, text);
}

Step SetClipboard(const QString &text)
{
    return WithText(Step::Kind::SetClipboard, text);
}

Step SetSelection(const QString &text)
{
    return WithText(Step::Kind::SetSelection, text);
}

Step Click(int x, int y, int modifiers)
{
    return At(Step::Kind::Click, x, y, modifiers);
}

Step DoubleClick(int x, int y)
{
    return At(Step::Kind::DoubleClick, x, y);
}

Step TripleClick(int x, int y)
{
    return At(Step::Kind::TripleClick, x, y);
}

Step MiddleClick(int x, int y)
{
    return At(Step::Kind::MiddleClick, x, y);
}

Step Drag(int x, int y, int x2, int y2)
{
    Step step = At(Step::Kind::Drag, x, y);
    step.X2 = x2;
    step.Y2 = y2;
    return step;
}

Step Drop(int x, int y, const QString &text)
{
    Step step = At(Step::Kind::Drop, x, y);
    step.Text = text;
    return step;
}

Step Wheel(int notches, int modifiers)
{
    Step step = At(Step::Kind::Wheel, 0, 0, modifiers);
    step.Key = notches;
    return step;
}

namespace {

[[noreturn]] void Unreadable(const QString &step)
{
    qFatal("a script step that cannot be read: \"%s\"", qPrintable(step));
}

int Number(const QString &text, const QString &step)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        Unreadable(step);
    return value;
}

// "x", "x,y" or "[n]" into the step's X and Y (or its AtText).
void ReadPoint(const QString &point, Step &into, const QString &step)
{
    if (point.startsWith(u'[') && point.endsWith(u']')) {
        into.X = Number(point.mid(1, point.size() - 2), step);
        into.AtText = true;
        return;
    }
    into.X = Number(point.section(u',', 0, 0), step);
    into.Y = point.contains(u',') ? Number(point.section(u',', 1), step) : 0;
}

QString PointOf(int x, int y)
{
    return y == 0 ? QString::number(x) : u"%1,%2"_s.arg(x).arg(y);
}

QString ModifiersOf(int modifiers)
{
    QString prefix;
    if (modifiers & Qt::ControlModifier)
        prefix += u"Ctrl+"_s;
    if (modifiers & Qt::ShiftModifier)
        prefix += u"Shift+"_s;
    return prefix;
}

Step Read(const QString &step)
{
    switch (step.isEmpty() ? u'\0' : step.front().unicode()) {
    case u'\'':
        return Type(step.mid(1));
    case u'!':
        return Commit(step.mid(1));
    case u'=':
        return SetClipboard(step.mid(1));
    case u'%':
        return SetSelection(step.mid(1));
    default:
        break;
    }
    // A mouse sign or the wheel, maybe after modifiers.
    int modifiers = 0;
    QString rest = step;
    for (bool more = true; more;) {
        more = false;
        for (const auto &[name, modifier] : { std::pair { u"Shift+"_s, int(Qt::ShiftModifier) },
                 std::pair { u"Ctrl+"_s, int(Qt::ControlModifier) } }) {
            if (rest.startsWith(name) && rest.size() > name.size()
                && u"@~#^*"_s.contains(rest.at(name.size()))) {
                modifiers |= modifier;
                rest = rest.mid(name.size());
                more = true;
            }
        }
    }
    Step read;
    read.Modifiers = modifiers;
    // The longest sign first: "@@@" before "@@" before "@".
    const std::pair<QString, Step::Kind> signs[]
        = { { u"@@@"_s, Step::Kind::TripleClick }, { u"@@"_s, Step::Kind::DoubleClick },
              { u"@"_s, Step::Kind::Click }, { u"~"_s, Step::Kind::MiddleClick } };
    for (const auto &[sign, kind] : signs) {
        if (rest.startsWith(sign)) {
            read.What = kind;
            ReadPoint(rest.mid(sign.size()), read, step);
            return read;
        }
    }
    if (rest.startsWith(u'#')) {
        read.What = Step::Kind::Drag;
        const QString points = rest.mid(1);
        if (!points.contains(u'>'))
            Unreadable(step);
        Step end;
        ReadPoint(points.section(u'>', 1), end, step);
        ReadPoint(points.section(u'>', 0, 0), read, step);
        read.X2 = end.X;
        read.Y2 = end.Y;
    } else if (rest.startsWith(u'^')) {
        read.What = Step::Kind::Drop;
        ReadPoint(rest.mid(1).section(u':', 0, 0), read, step);
        read.Text = rest.section(u':', 1);
    } else if (rest.startsWith(u'*')) {
        read.What = Step::Kind::Wheel;
        read.Key = Number(rest.mid(1), step);
    } else {
        const QKeySequence sequence = QKeySequence::fromString(step, QKeySequence::PortableText);
        if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
            Unreadable(step);
        return Key(sequence[0].key(), sequence[0].keyboardModifiers().toInt());
    }
    return read;
}

} // namespace

std::vector<Step> Script(const QStringList &steps)
{
    std::vector<Step> read;
    for (const QString &step : steps)
        read.push_back(Read(step));
    return read;
}

QString ScriptOf(const Step &step)
{
    const QString point = step.AtText ? u"[%1]"_s.arg(step.X) : PointOf(step.X, step.Y);
    const QString modifiers = ModifiersOf(step.Modifiers);
    switch (step.What) {
    case Step::Kind::Key:
        return QKeySequence(QKeyCombination::fromCombined(step.Key | step.Modifiers))
            .toString(QKeySequence::PortableText);
    case Step::Kind::Type:
        return u"'"_s + step.Text;
    case Step::Kind::Commit:
        return u"!"_s + step.Text;
    case Step::Kind::SetClipboard:
        return u"="_s + step.Text;
    case Step::Kind::SetSelection:
        return u"%"_s + step.Text;
    case Step::Kind::Click:
        return modifiers + u"@"_s + point;
    case Step::Kind::DoubleClick:
        return u"@@"_s + point;
    case Step::Kind::TripleClick:
        return u"@@@"_s + point;
    case Step::Kind::MiddleClick:
        return u"~"_s + point;
    case Step::Kind::Drag:
        return u"#%1>%2"_s.arg(point, PointOf(step.X2, step.Y2));
    case Step::Kind::Drop:
        return u"^%1:%2"_s.arg(point, step.Text);
    case Step::Kind::Wheel:
        return modifiers + u"*"_s + QString::number(step.Key);
    }
    return {};
}

} // namespace Stock
