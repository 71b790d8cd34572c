#include "TextAccessible.h"

#include <QTextBoundaryFinder>
#include <QWidget>

#include <algorithm>

namespace {

// How far from the offset asked for a boundary is looked for.
constexpr int BoundarySearch = 1024;

QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    if ((className != QLatin1String("TEdit") && className != QLatin1String("TMemo")) || !object
        || !object->isWidgetType())
        return nullptr;
    auto *source = dynamic_cast<AccessibleTextSource *>(object);
    return source ? new TextAccessible(static_cast<QWidget *>(object), source) : nullptr;
}

} // namespace

TextAccessible::TextAccessible(QWidget *control, AccessibleTextSource *source)
    : QAccessibleWidget(control, QAccessible::EditableText)
    , Source(source)
{ }

void TextAccessible::Register()
{
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(Factory), true);
}

QAccessible::State TextAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.selectableText = true;
    if (Source->ReaderMultiLine()) {
        state.multiLine = true;
        state.focusable = true;
    }
    return state;
}

QString TextAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return Source->ReaderText();
    return QAccessibleWidget::text(type);
}

void *TextAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void TextAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const qsizetype anchor = Source->ReaderAnchor();
    const qsizetype position = Source->ReaderCaret();
    if (selectionIndex == 0 && anchor != position) {
        *startOffset = int(std::min(anchor, position));
        *endOffset = int(std::max(anchor, position));
    }
}

int TextAccessible::selectionCount() const
{
    return Source->ReaderAnchor() != Source->ReaderCaret() ? 1 : 0;
}

void TextAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void TextAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        Source->ReaderSetCaret(Source->ReaderCaret());
}

void TextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        Source->ReaderSelect(startOffset, endOffset);
}

int TextAccessible::cursorPosition() const
{
    return int(Source->ReaderCaret());
}

void TextAccessible::setCursorPosition(int position)
{
    Source->ReaderSetCaret(position);
}

QString TextAccessible::text(int startOffset, int endOffset) const
{
    const QString &all = Source->ReaderText();
    if (endOffset < 0 || endOffset > all.size())
        endOffset = int(all.size());
    if (startOffset < 0 || startOffset > endOffset)
        return {};
    if (startOffset == 0 && endOffset == all.size())
        return all;
    return all.sliced(startOffset, endOffset - startOffset);
}

QString TextAccessible::textAtOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    RangeAt(offset, boundaryType, startOffset, endOffset);
    return *startOffset < 0 ? QString() : text(*startOffset, *endOffset);
}

bool TextAccessible::RangeAt(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    const QString &all = Source->ReaderText();
    const int size = int(all.size());
    if (offset == -2)
        offset = cursorPosition();
    if (offset < 0 || offset > size)
        return false;
    if (const auto range = Source->ReaderBoundary(offset, boundaryType)) {
        *startOffset = int(range->first);
        *endOffset = int(range->second);
        return true;
    }
    if (offset == size && size > 0)
        --offset;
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
        // No boundary, or a line or paragraph of a control without them: the whole text.
        *startOffset = 0;
        *endOffset = size;
        return false;
    }
    const int from = std::max(0, offset - BoundarySearch);
    const int to = std::min(size, offset + BoundarySearch);
    QTextBoundaryFinder finder(finderType, all.constData() + from, to - from);
    finder.setPosition(offset - from);
    const qsizetype start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    finder.setPosition(offset - from);
    const qsizetype end = finder.toNextBoundary();
    *startOffset = from + int(start < 0 ? 0 : start);
    *endOffset = from + int(end < 0 ? to - from : end);
    return false;
}

QString TextAccessible::textBeforeOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    RangeAt(offset, boundaryType, startOffset, endOffset);
    if (*startOffset <= 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(*startOffset - 1, boundaryType, startOffset, endOffset);
}

QString TextAccessible::textAfterOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    const bool controlRule = RangeAt(offset, boundaryType, startOffset, endOffset);
    const QString &all = Source->ReaderText();
    // A range that ends before a line end or blanks (the memo's lines, paragraphs and words)
    // is followed by the range after them.
    qsizetype next = *endOffset;
    if (controlRule) {
        while (next < all.size() && all[next].isSpace())
            ++next;
    }
    if (next < 0 || next >= all.size()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(int(next), boundaryType, startOffset, endOffset);
}

int TextAccessible::characterCount() const
{
    return int(Source->ReaderText().size());
}

QRect TextAccessible::characterRect(int offset) const
{
    const QRect box = Source->ReaderCharacterRect(offset);
    return box.isNull() ? QRect() : box.translated(widget()->mapToGlobal(QPoint(0, 0)));
}

int TextAccessible::offsetAtPoint(const QPoint &point) const
{
    return int(Source->ReaderOffsetAt(widget()->mapFromGlobal(point)));
}

void TextAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    Source->ReaderSetCaret(endIndex);
    Source->ReaderSetCaret(startIndex);
}

QString TextAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void TextAccessible::deleteText(int startOffset, int endOffset)
{
    Source->ReaderReplace(startOffset, endOffset, QString());
}

void TextAccessible::insertText(int offset, const QString &text)
{
    Source->ReaderReplace(offset, offset, text);
}

void TextAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    Source->ReaderReplace(startOffset, endOffset, text);
}
