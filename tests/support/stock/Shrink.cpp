#include "Comparison.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Stock {

namespace {

QString Escaped(const QString &text, int limit = 120)
{
    QString shown;
    for (const QChar c : text.left(limit)) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'\\' && c != u'"')
            shown += c;
        else
            shown += u"\\u%1"_s.arg(int(c.unicode()), 4, 16, QChar(u'0'));
    }
    if (text.size() > limit)
        shown += u"… (%1 units)"_s.arg(text.size());
    return shown;
}

bool StillKeeps(const Case &testCase, const Stock::Keeps &keeps, int &runs)
{
    if (runs <= 0)
        return false;
    --runs;
    const Outcome outcome = Play(testCase);
    return keeps ? keeps(outcome) : outcome.Difference.has_value();
}

// Delta debugging over a list: drops ever smaller chunks while the case still keeps its outcome.
template<typename Item, typename Rebuild, typename Differs>
std::vector<Item> DropChunks(std::vector<Item> items, Rebuild rebuild, Differs differs, int &runs)
{
    std::size_t parts = 2;
    while (items.size() >= 1 && runs > 0) {
        const std::size_t chunk = (items.size() + parts - 1) / parts;
        bool dropped = false;
        for (std::size_t start = 0; start < items.size() && runs > 0; start += chunk) {
            std::vector<Item> rest(items.begin(), items.begin() + std::ptrdiff_t(start));
            rest.insert(rest.end(), items.begin() + std::ptrdiff_t(std::min(items.size(), start + chunk)),
                items.end());
            if (differs(rebuild(rest), runs)) {
                items = std::move(rest);
                parts = std::max<std::size_t>(parts - 1, 2);
                dropped = true;
                break;
            }
        }
        if (!dropped) {
            if (chunk == 1)
                break;
            parts = std::min(parts * 2, items.size());
        }
    }
    return items;
}

// A text as a list of code points, so that no cut falls inside a pair.
std::vector<QString> CodePoints(const QString &text)
{
    std::vector<QString> points;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair
            = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        points.push_back(text.mid(i, pair ? 2 : 1));
        i += pair ? 1 : 0;
    }
    return points;
}

QString Joined(const std::vector<QString> &points)
{
    QString text;
    for (const QString &point : points)
        text += point;
    return text;
}

} // namespace

Case Shrink(const Case &testCase, int runs, const Stock::Keeps &keeps)
{
    const auto differs = [&keeps](const Case &smaller, int &left) {
        return StillKeeps(smaller, keeps, left);
    };
    Case shrunk = testCase;
    // Steps after the one where it ended play no part.
    if (const Outcome outcome = Play(shrunk); outcome.StepIndex >= 0 && !outcome.Agreed())
        shrunk.Steps.resize(std::min(shrunk.Steps.size(), std::size_t(outcome.StepIndex) + 1));
    shrunk.Steps = DropChunks(
        shrunk.Steps,
        [&](const std::vector<Step> &steps) {
            Case smaller = shrunk;
            smaller.Steps = steps;
            return smaller;
        },
        differs, runs);
    shrunk.StartText = Joined(DropChunks(
        CodePoints(shrunk.StartText),
        [&](const std::vector<QString> &points) {
            Case smaller = shrunk;
            smaller.StartText = Joined(points);
            return smaller;
        },
        differs, runs));
    // Then each step made simpler: shorter texts, fewer modifiers, a plainer drag.
    for (std::size_t i = 0; i < shrunk.Steps.size() && runs > 0; ++i) {
        if (!shrunk.Steps[i].Text.isEmpty()) {
            shrunk.Steps[i].Text = Joined(DropChunks(
                CodePoints(shrunk.Steps[i].Text),
                [&](const std::vector<QString> &points) {
                    Case smaller = shrunk;
                    smaller.Steps[i].Text = Joined(points);
                    return smaller;
                },
                differs, runs));
        }
        for (const int modifier : { int(Qt::ShiftModifier), int(Qt::ControlModifier) }) {
            if (!(shrunk.Steps[i].Modifiers & modifier))
                continue;
            Case smaller = shrunk;
            smaller.Steps[i].Modifiers &= ~modifier;
            if (differs(smaller, runs))
                shrunk = smaller;
        }
        if (shrunk.Steps[i].What == Step::Kind::Drag && shrunk.Steps[i].Y2 != 0) {
            Case smaller = shrunk;
            smaller.Steps[i].Y2 = 0;
            if (differs(smaller, runs))
                shrunk = smaller;
        }
    }
    return shrunk;
}

QString Describe(const Case &testCase)
{
    QString text = u"%4start text (%1 units, width %2): \"%3\"\n"_s.arg(testCase.StartText.size())
                       .arg(testCase.Width)
                       .arg(Escaped(testCase.StartText, 400))
                       .arg(testCase.Target == Control::Memo ? u"memo, "_s : QString());
    for (std::size_t i = 0; i < testCase.Steps.size(); ++i)
        text += u"  %1. %2\n"_s.arg(i + 1).arg(Escaped(ScriptOf(testCase.Steps[i])));
    return text;
}

} // namespace Stock
