#pragma once

// What several test programs share: a picture of an image as text, the writing of a fixture
// file, and the sentence with which the edit box starts, with its counts.

#include "TColor.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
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

// Writes the bytes to the file, a relative name in the current directory, and returns its
// absolute path. A test cannot go on without its fixture, so a failure ends the program.
inline QString WriteFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s: %s", qPrintable(fileName), qPrintable(file.errorString()));
    return QFileInfo(file).absoluteFilePath();
}

// The sentence with which the edit box starts: ASCII only, so its counts are the same in
// every code page.
inline const QString StartSentence
    = QStringLiteral("Tento text slouzi k analyze znaku v textovem retezci bez ceske diakritiky");
constexpr int StartSentenceVowels = 26;
constexpr int StartSentenceConsonants = 36;
// Index 1 = A ... 26 = Z, as in the analysis state.
constexpr std::array<int, 27> StartSentenceLetterCounts = [] {
    std::array<int, 27> counts {};
    for (const auto &[letter, times] : { std::pair { 'A', 4 }, { 'B', 1 }, { 'C', 2 }, { 'D', 1 },
             { 'E', 10 }, { 'I', 5 }, { 'K', 5 }, { 'L', 2 }, { 'M', 1 }, { 'N', 3 }, { 'O', 3 }, { 'R', 2 },
             { 'S', 2 }, { 'T', 8 }, { 'U', 2 }, { 'V', 2 }, { 'X', 2 }, { 'Y', 2 }, { 'Z', 5 } })
        counts[letter - 'A' + 1] = times;
    return counts;
}();
