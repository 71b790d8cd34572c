#include "GraphemeEdge.h"

#include <QTextBoundaryFinder>

#include <algorithm>

qsizetype GraphemeEdge(QStringView text, qsizetype position, bool forward, qsizetype reach)
{
    const qsizetype size = text.size();
    if (position <= 0 || position >= size)
        return std::clamp(position, qsizetype(0), size);
    const qsizetype from = std::max(qsizetype(0), position - reach);
    const qsizetype to = std::min(size, position + reach);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + from, to - from);
    finder.setPosition(position - from);
    if (finder.isAtBoundary())
        return position;
    // The ends of the searched part count as boundaries whatever lies beyond, so they are no
    // answer.
    const qsizetype edge = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
    if (edge > 0 && edge < to - from)
        return from + edge;
    if (text[position].isLowSurrogate() && text[position - 1].isHighSurrogate())
        return forward ? position + 1 : position - 1;
    return position;
}
