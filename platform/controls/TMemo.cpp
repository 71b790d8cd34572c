#include "TMemo.h"

#include "Exceptions.h"

#include <QTextDocument>

using namespace Qt::StringLiterals;

TMemo::TMemo(QWidget *parent, int left, int top, int width, int height, const QString &text)
    : QPlainTextEdit(parent)
{
    setGeometry(left, top, width, height);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetText(text);
    // At a fractional scale Qt rounds the viewport's edges outwards, and its bottom edge then
    // covers the frame's bottom line; one logical pixel less of viewport leaves the line free.
    if (devicePixelRatioF() != qRound(devicePixelRatioF()))
        setViewportMargins(0, 0, 0, 1);
    // Comparing with the text set last rather than the widget's own: toPlainText() joins
    // lines with LF, so it never equals a CR LF text, and it costs a copy of the whole text.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        TextSet.reset();
    });
}

void TMemo::SetText(const QString &text)
{
    if (TextSet == text)
        return;
    if (text.size() > Capacity)
        throw EInvalidOperation(u"Text exceeds memo capacity"_s);
    setPlainText(text);
    TextSet = text;
}
