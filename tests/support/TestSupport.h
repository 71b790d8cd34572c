#pragma once

// What several test and benchmark programs share: a picture of an image as text, the colours
// of an area, device pixels under logical ones, the writing of a fixture file, the sentence
// with which the edit box starts, with its counts, and long texts made of a repeated piece.

#include "QtString.h"
#include "StartSentence.h"
#include "TCanvas.h"
#include "TColor.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QSet>
#include <QStringList>

#include <array>
#include <utility>

// One character per pixel of the area (the whole image by default): '#' black, 'r' red,
// '.' white, '?' anything else.
inline QStringList Picture(const QImage &image, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    QStringList rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QString row;
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            row += pixel == clBlack ? u'#' : pixel == clRed ? u'r' : pixel == clWhite ? u'.' : u'?';
        }
        rows.append(row);
    }
    return rows;
}

// Every colour in the area of the image.
inline QSet<QRgb> ColoursIn(const QImage &image, const QRect &area)
{
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return colours;
}

// The device pixels that a logical rectangle covers at the scale.
inline QRect DeviceRect(const QRect &logical, qreal scale)
{
    const QPoint topLeft(int(DeviceEdge(logical.left(), scale)), int(DeviceEdge(logical.top(), scale)));
    const QPoint end(int(DeviceEdge(qint64(logical.right()) + 1, scale)),
        int(DeviceEdge(qint64(logical.bottom()) + 1, scale)));
    return QRect(topLeft, end - QPoint(1, 1));
}

// Writes the bytes to the file, a relative name in the current directory, and returns its
// absolute path. A test cannot go on without its fixture, so a failure ends the program.
inline QString WriteFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s: %s", qPrintable(fileName), qPrintable(file.errorString()));
    return QFileInfo(file).absoluteFilePath();
}

// Both clipboards; the primary selection only where the window system has one (X11, not the
// offscreen platform).
struct Clipboards
{
    QString Clipboard;
    QString Selection;

    bool operator==(const Clipboards &) const = default;

    static Clipboards Read()
    {
        const QClipboard *clipboard = QGuiApplication::clipboard();
        return { clipboard->text(QClipboard::Clipboard),
            clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString() };
    }

    void Write() const
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(Clipboard, QClipboard::Clipboard);
        if (clipboard->supportsSelection())
            clipboard->setText(Selection, QClipboard::Selection);
    }
};

// The sentence with which the edit box starts, as Qt's string.
inline const QString StartSentence = ToQString(StartSentenceText);

// Pieces of long texts: Czech with every diacritic, and mixed scripts with right-to-left
// runs, pairs, an emoji with a modifier and a combining mark.
inline const QString CzechText = QStringLiteral(u"Příliš žluťoučký kůň úpěl ďábelské ódy. ");
inline const QString MixedText
    = QStringLiteral(u"Latin 中文字符 עברית שלום العربية 😀👍🏽 e\u0301 end. ");

// A text of about the given length made of copies of the piece, never ending in half of a
// surrogate pair.
inline QString Repeated(const QString &piece, qsizetype size)
{
    QString text = piece.repeated(size / piece.size() + 1).left(size);
    if (text.back().isHighSurrogate())
        text.chop(1);
    return text;
}
