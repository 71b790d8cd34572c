#include "TMemo.h"

#include "Exceptions.h"
#include "GraphemeEdge.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <memory>
#include <new>

using namespace Qt::StringLiterals;

namespace {

// The user state of a block that goes on with the paragraph of the block before it.
constexpr int SoftBreakState = 1;

// Text updates up to this length reach assistive technology whole, as Qt sends them; a larger
// one is announced as a caret move, and the reader fetches what it reads in pieces.
constexpr qsizetype AccessibleTextLimit = 64 * 1024;

bool FollowsSoftBreak(const QTextBlock &block)
{
    return block.isValid() && block.userState() == SoftBreakState;
}

// The characters with which QTextCursor::insertText ends a paragraph.
bool EndsParagraph(QChar character)
{
    switch (character.unicode()) {
    case u'\n':
    case u'\r':
    case QChar::ParagraphSeparator:
    case 0xFDD0: // QTextBeginningOfFrame
    case 0xFDD1: // QTextEndOfFrame
        return true;
    default:
        return false;
    }
}

// Where to split a paragraph that starts at start and runs past start + MaxBlockLength: after
// a blank where there is one in the second half, else between two grapheme clusters, and in
// any case not between the halves of a surrogate pair.
qsizetype SoftBreakAt(const QString &text, qsizetype start)
{
    const qsizetype limit = start + TMemo::MaxBlockLength;
    for (qsizetype i = limit; i > start + TMemo::MaxBlockLength / 2; --i) {
        if (text[i - 1] == u' ' || text[i - 1] == u'\t')
            return i;
    }
    constexpr qsizetype Reach = 64;
    return GraphemeEdge(text, limit, false, Reach);
}

// A bound on what building a document of the text takes and what showing it takes after: its
// characters in the document's buffer, which grows as it fills, the blocks, and the lines laid
// out in view with what assistive technology is sent (measured: a 16 M-unit line takes 1.4
// times its own size). Asked for and given back before the document is built, so that neither
// runs out of memory half way; once the new document has replaced the old one, the old one's
// memory is free again. The margin is small, so that the memo's first text at start-up does
// not ask for more than the rest of the window does.
qsizetype DocumentBytes(const QString &text)
{
    return 2 * text.size() * qsizetype(sizeof(QChar)) + 4 * 1024 * 1024;
}

// Raises std::bad_alloc when that many bytes cannot be had now. A direct call of the
// allocation function, which, unlike a new-expression, the compiler may not leave out.
void CheckHeadroom(qsizetype bytes)
{
    ::operator delete(::operator new(static_cast<size_t>(bytes)));
}

} // namespace

TMemo::TMemo(QWidget *parent, int left, int top, int width, int height, QStringView text)
    : QPlainTextEdit(parent)
{
    setGeometry(left, top, width, height);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetText(text.toString());
    // At a fractional scale Qt rounds the viewport's edges outwards, and its bottom edge then
    // covers the frame's bottom line; one logical pixel less of viewport leaves the line free.
    if (devicePixelRatioF() != qRound(devicePixelRatioF()))
        setViewportMargins(0, 0, 0, 1);
}

void TMemo::SetText(const QString &text)
{
    if (TextSet == text)
        return;
    if (text.size() > Capacity)
        throw EInvalidOperation(u"Text exceeds memo capacity");
    std::unique_ptr<QTextDocument> replacement;
    try {
        CheckHeadroom(DocumentBytes(text));
        replacement.reset(NewDocument(text));
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
    ReplaceDocument(replacement.release(), document()->characterCount());
    TextSet = text;
}

// The new text goes into a document of its own, off the widget, so that the memo keeps its
// text, caret and scroll position until the new one is complete.
QTextDocument *TMemo::NewDocument(const QString &text) const
{
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
    const QTextDocument *current = this->document();
    document->setDefaultFont(current->defaultFont());
    document->setDefaultTextOption(current->defaultTextOption());
    document->setDocumentMargin(current->documentMargin());
    document->setUndoRedoEnabled(false);

    QTextCursor cursor(document.get());
    cursor.beginEditBlock();
    qsizetype inserted = 0;
    qsizetype paragraphStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (EndsParagraph(text[i])) {
            paragraphStart = i + 1;
        } else if (i - paragraphStart == MaxBlockLength) {
            const qsizetype split = SoftBreakAt(text, paragraphStart);
            cursor.insertText(QStringView(text).sliced(inserted, split - inserted).toString());
            cursor.insertBlock();
            cursor.block().setUserState(SoftBreakState);
            inserted = paragraphStart = split;
        }
    }
    cursor.insertText(inserted == 0 ? text : QStringView(text).sliced(inserted).toString());
    cursor.endEditBlock();
    document->setUndoRedoEnabled(true);
    return document.release();
}

void TMemo::ReplaceDocument(QTextDocument *replacement, qsizetype oldLength)
{
    QTextDocument *old = document();
    const bool ownsOld = old->parent() == this;
    replacement->setParent(this);
    // The widget's text control deletes a document of its own here.
    setDocument(replacement);
    if (ownsOld)
        delete old;
    connect(replacement, &QTextDocument::contentsChanged, this, [this] {
        TextSet.reset();
    });

    if (!QAccessible::isActive())
        return;
    // Qt sends the whole new text, with a blank for each character removed, on every change
    // of a memo's document; with a large text that is megabytes in one message.
    const qsizetype newLength = replacement->characterCount();
    if (oldLength <= AccessibleTextLimit && newLength <= AccessibleTextLimit) {
        QAccessibleTextUpdateEvent event(this, 0, QString(oldLength, u' '), replacement->toPlainText());
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextCursorEvent event(this, 0);
        QAccessible::updateAccessibility(&event);
    }
}

namespace {

// Removes the soft breaks from text, which holds one character for each position of the
// document from position from on, as Qt's plain-text forms do.
QString WithoutSoftBreaks(const QTextDocument &document, QString text, int from)
{
    const qsizetype to = from + text.size();
    QString result;
    qsizetype copied = 0;
    for (QTextBlock block = document.findBlock(from).next(); block.isValid() && block.position() <= to;
         block = block.next()) {
        const qsizetype breakAt = block.position() - 1 - from;
        if (!FollowsSoftBreak(block) || breakAt < 0 || breakAt >= text.size())
            continue;
        if (result.isNull())
            result.reserve(text.size());
        result.append(QStringView(text).sliced(copied, breakAt - copied));
        copied = breakAt + 1;
    }
    if (result.isNull())
        return text;
    result.append(QStringView(text).sliced(copied));
    return result;
}

} // namespace

QString TMemo::PlainText() const
{
    return WithoutSoftBreaks(*document(), document()->toPlainText(), 0);
}

QMimeData *TMemo::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const QString text = cursor.selection().toPlainText();
    QString plain = WithoutSoftBreaks(*document(), text, cursor.selectionStart());
    if (plain.size() == text.size())
        return QPlainTextEdit::createMimeDataFromSelection();
    auto *mimeData = new QMimeData;
    mimeData->setText(plain);
    return mimeData;
}

void TMemo::keyPressEvent(QKeyEvent *event)
{
    QTextCursor cursor = textCursor();
    // Backspace just after a soft break deletes the character before it.
    if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier && !cursor.hasSelection()
        && cursor.atBlockStart() && FollowsSoftBreak(cursor.block())) {
        cursor.setPosition(cursor.position() - 1);
        setTextCursor(cursor);
    }
    // Delete just before a soft break (a click can put the caret there) deletes the character
    // after it.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && !cursor.hasSelection()
        && cursor.atBlockEnd() && FollowsSoftBreak(cursor.block().next())) {
        cursor.setPosition(cursor.position() + 1);
        setTextCursor(cursor);
    }
    const int before = cursor.position();
    QPlainTextEdit::keyPressEvent(event);

    // A step of one character does not stop just before a soft break, where it would pass
    // no character: it goes on past the break.
    const bool selects
        = event->matches(QKeySequence::SelectNextChar) || event->matches(QKeySequence::SelectPreviousChar);
    if (!selects && !event->matches(QKeySequence::MoveToNextChar)
        && !event->matches(QKeySequence::MoveToPreviousChar))
        return;
    cursor = textCursor();
    if (!cursor.atBlockEnd() || !FollowsSoftBreak(cursor.block().next()) || cursor.position() == before)
        return;
    const int step = cursor.position() > before ? 1 : -1;
    cursor.setPosition(cursor.position() + step, selects ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
}
