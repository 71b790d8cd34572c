#include "TMemoAccessible.h"

#include "TMemo.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// How far from the offset asked for a word or sentence boundary is looked for.
constexpr int BoundarySearch = 1024;

QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TMemo") && object && object->isWidgetType())
        return new TMemoAccessible(static_cast<TMemo *>(object));
    return nullptr;
}

} // namespace

TMemoAccessible::TMemoAccessible(TMemo *memo)
    : QAccessibleWidget(memo, QAccessible::EditableText)
{ }

void TMemoAccessible::Register()
{
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(Factory), true);
}

TMemo *TMemoAccessible::Memo() const
{
    return static_cast<TMemo *>(widget());
}

QAccessible::State TMemoAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
}

QString TMemoAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return Memo()->PlainText();
    return QAccessibleWidget::text(type);
}

void *TMemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void TMemoAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const qsizetype anchor = Memo()->SelectionAnchor();
    const qsizetype position = Memo()->CaretPosition();
    if (selectionIndex == 0 && anchor != position) {
        *startOffset = int(std::min(anchor, position));
        *endOffset = int(std::max(anchor, position));
    }
}

int TMemoAccessible::selectionCount() const
{
    return Memo()->SelectionAnchor() != Memo()->CaretPosition() ? 1 : 0;
}

void TMemoAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void TMemoAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        Memo()->SetSelection(Memo()->CaretPosition(), Memo()->CaretPosition());
}

void TMemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        Memo()->SetSelection(startOffset, endOffset);
}

int TMemoAccessible::cursorPosition() const
{
    return int(Memo()->CaretPosition());
}

void TMemoAccessible::setCursorPosition(int position)
{
    Memo()->SetSelection(position, position);
}

QString TMemoAccessible::text(int startOffset, int endOffset) const
{
    const QString &all = Memo()->PlainText();
    if (endOffset < 0 || endOffset > all.size())
        endOffset = int(all.size());
    if (startOffset < 0 || startOffset > endOffset)
        return {};
    if (startOffset == 0 && endOffset == all.size())
        return all;
    return all.sliced(startOffset, endOffset - startOffset);
}

QString TMemoAccessible::textAtOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    const QString &all = Memo()->PlainText();
    const int size = int(all.size());
    if (offset == -2)
        offset = cursorPosition();
    if (offset < 0 || offset > size)
        return {};
    if (boundaryType == QAccessible::NoBoundary) {
        *startOffset = 0;
        *endOffset = size;
        return all;
    }
    if (offset == size && size > 0)
        --offset;
    if (boundaryType == QAccessible::LineBoundary || boundaryType == QAccessible::ParagraphBoundary) {
        // A line of the text with its line end.
        const qsizetype start = offset == 0 ? 0 : all.lastIndexOf(u'\n', offset - 1) + 1;
        const qsizetype end = all.indexOf(u'\n', offset);
        *startOffset = int(start);
        *endOffset = int(end < 0 ? size : end + 1);
        return all.sliced(*startOffset, *endOffset - *startOffset);
    }
    QTextBoundaryFinder::BoundaryType finderType = QTextBoundaryFinder::Grapheme;
    if (boundaryType == QAccessible::WordBoundary)
        finderType = QTextBoundaryFinder::Word;
    else if (boundaryType == QAccessible::SentenceBoundary)
        finderType = QTextBoundaryFinder::Sentence;
    const int from = std::max(0, offset - BoundarySearch);
    const int to = std::min(size, offset + BoundarySearch);
    QTextBoundaryFinder finder(finderType, all.constData() + from, to - from);
    finder.setPosition(offset - from);
    const qsizetype start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    finder.setPosition(offset - from);
    const qsizetype end = finder.toNextBoundary();
    *startOffset = from + int(start < 0 ? 0 : start);
    *endOffset = from + int(end < 0 ? to - from : end);
    return all.sliced(*startOffset, *endOffset - *startOffset);
}

QString TMemoAccessible::textBeforeOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    textAtOffset(offset, boundaryType, startOffset, endOffset);
    if (*startOffset <= 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(*startOffset - 1, boundaryType, startOffset, endOffset);
}

QString TMemoAccessible::textAfterOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    textAtOffset(offset, boundaryType, startOffset, endOffset);
    if (*endOffset < 0 || *endOffset >= characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(*endOffset, boundaryType, startOffset, endOffset);
}

int TMemoAccessible::characterCount() const
{
    return int(Memo()->PlainText().size());
}

QRect TMemoAccessible::characterRect(int offset) const
{
    const QRect box = Memo()->CharacterRect(offset);
    return box.isNull() ? QRect() : box.translated(Memo()->mapToGlobal(QPoint(0, 0)));
}

int TMemoAccessible::offsetAtPoint(const QPoint &point) const
{
    return int(Memo()->PositionAt(Memo()->mapFromGlobal(point)));
}

void TMemoAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    Memo()->SetSelection(endIndex, endIndex);
    Memo()->SetSelection(startIndex, startIndex);
}

QString TMemoAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void TMemoAccessible::deleteText(int startOffset, int endOffset)
{
    Memo()->ReplaceRange(startOffset, endOffset, QString());
}

void TMemoAccessible::insertText(int offset, const QString &text)
{
    Memo()->ReplaceRange(offset, offset, text);
}

void TMemoAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    Memo()->ReplaceRange(startOffset, endOffset, text);
}
