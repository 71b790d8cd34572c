#pragma once

// What assistive tools read of the edit box and the memo: the text as the control holds it,
// with no breaks added where lines wrap, the caret and selection, and edits through them. Every
// request copies only the range it returns, and boundaries are looked for near the offset asked
// for, so that reading a large text in pieces costs what the pieces cost. Each control says
// where its lines, paragraphs and words lie where Qt's own widget of its kind has a rule of its
// own (the memo's line is the wrapped line, as in QPlainTextEdit); elsewhere the boundaries are
// Unicode's.

#include <QAccessibleWidget>

#include <optional>
#include <utility>

// What a text control gives its accessible interface; offsets are into ReaderText().
class AccessibleTextSource
{
public:
    virtual ~AccessibleTextSource() = default;
    virtual const QString &ReaderText() const = 0;
    virtual qsizetype ReaderCaret() const = 0;
    virtual qsizetype ReaderAnchor() const = 0;
    virtual void ReaderSelect(qsizetype start, qsizetype end) = 0;
    virtual void ReaderSetCaret(qsizetype position) = 0;
    virtual void ReaderReplace(qsizetype from, qsizetype to, const QString &text) = 0;
    // In the control's coordinates; an empty box where the character is not laid out.
    virtual QRect ReaderCharacterRect(qsizetype offset) const = 0;
    virtual qsizetype ReaderOffsetAt(QPoint point) const = 0;
    virtual bool ReaderMultiLine() const = 0;
    // [start, end) of the line, paragraph or word at offset, where the control has a rule.
    virtual std::optional<std::pair<qsizetype, qsizetype>> ReaderBoundary(
        qsizetype offset, QAccessible::TextBoundaryType type) const = 0;
};

class TextAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface
{
public:
    TextAccessible(QWidget *control, AccessibleTextSource *source);

    // Installs the factory that gives every TEdit and TMemo this interface; once is enough.
    static void Register();

    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
        int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
        int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
        int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    // The range textAtOffset reads, without its text; true where it is the control's own line,
    // paragraph or word rather than Unicode's.
    bool RangeAt(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const;

    AccessibleTextSource *const Source;
};
