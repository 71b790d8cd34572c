#include "TEditAccessible.h"

#include "TEdit.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// How far from the offset asked for a boundary is looked for.
constexpr int BoundarySearch = 1024;

QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TEdit") && object && object->isWidgetType())
        return new TEditAccessible(static_cast<TEdit *>(object));
    return nullptr;
}

} // namespace

TEditAccessible::TEditAccessible(TEdit *edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
{ }

void TEditAccessible::Register()
{
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(Factory), true);
}

TEdit *TEditAccessible::Edit() const
{
    return static_cast<TEdit *>(widget());
}

QAccessible::State TEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.selectableText = true;
    return state;
}

QString TEditAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return Edit()->text();
    return QAccessibleWidget::text(type);
}

void *TEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void TEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && Edit()->hasSelectedText()) {
        *startOffset = Edit()->selectionStart();
        *endOffset = Edit()->selectionEnd();
    }
}

int TEditAccessible::selectionCount() const
{
    return Edit()->hasSelectedText() ? 1 : 0;
}

void TEditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void TEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        Edit()->deselect();
}

void TEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        Edit()->setSelection(startOffset, endOffset - startOffset);
}

int TEditAccessible::cursorPosition() const
{
    return Edit()->cursorPosition();
}

void TEditAccessible::setCursorPosition(int position)
{
    Edit()->setCursorPosition(position);
}

QString TEditAccessible::text(int startOffset, int endOffset) const
{
    const QString all = Edit()->text();
    if (endOffset < 0)
        endOffset = int(all.size());
    if (startOffset < 0 || startOffset > endOffset)
        return {};
    return all.mid(startOffset, endOffset - startOffset);
}

QString TEditAccessible::textAtOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    const QString all = Edit()->text();
    const int size = int(all.size());
    if (offset == -2)
        offset = cursorPosition();
    if (offset < 0 || offset > size)
        return {};
    QTextBoundaryFinder::BoundaryType finderType = QTextBoundaryFinder::Grapheme;
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        break;
    case QAccessible::WordBoundary:
        finderType = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        finderType = QTextBoundaryFinder::Sentence;
        break;
    default:
        // One line, one paragraph: the whole text.
        *startOffset = 0;
        *endOffset = size;
        return all;
    }
    if (offset == size && size > 0)
        --offset;
    const int from = std::max(0, offset - BoundarySearch);
    const int to = std::min(size, offset + BoundarySearch);
    QTextBoundaryFinder finder(finderType, all.constData() + from, to - from);
    finder.setPosition(offset - from);
    qsizetype start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    finder.setPosition(offset - from);
    qsizetype end = finder.toNextBoundary();
    *startOffset = from + int(start < 0 ? 0 : start);
    *endOffset = from + int(end < 0 ? to - from : end);
    return all.mid(*startOffset, *endOffset - *startOffset);
}

QString TEditAccessible::textBeforeOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    textAtOffset(offset, boundaryType, startOffset, endOffset);
    if (*startOffset <= 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(*startOffset - 1, boundaryType, startOffset, endOffset);
}

QString TEditAccessible::textAfterOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    textAtOffset(offset, boundaryType, startOffset, endOffset);
    if (*endOffset < 0 || *endOffset >= characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(*endOffset, boundaryType, startOffset, endOffset);
}

int TEditAccessible::characterCount() const
{
    return int(Edit()->text().size());
}

QRect TEditAccessible::characterRect(int offset) const
{
    const QRect box = Edit()->CharacterRect(offset);
    return box.isNull() ? QRect() : box.translated(Edit()->mapToGlobal(QPoint(0, 0)));
}

int TEditAccessible::offsetAtPoint(const QPoint &point) const
{
    return Edit()->PositionAt(Edit()->mapFromGlobal(point));
}

void TEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    Edit()->setCursorPosition(endIndex);
    Edit()->setCursorPosition(startIndex);
}

QString TEditAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void TEditAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void TEditAccessible::insertText(int offset, const QString &text)
{
    Edit()->setCursorPosition(offset);
    Edit()->insert(text);
}

void TEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    Edit()->setSelection(startOffset, endOffset - startOffset);
    Edit()->insert(text);
}
