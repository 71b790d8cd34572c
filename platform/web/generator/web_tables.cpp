// Writes what the web build takes from the Linux program, so that the page counts and draws
// what Linux does: for every ANSI code page that a language can give, a table of its
// conversion (ICU with the best fit) and of its decoding, and the text cells of the canvas's
// two fonts, drawn by the Linux canvas.
//
//   web_tables <folder> [<reference folder>]
//       writes cp<code page>.bin for each code page, WebGlyphs.cpp and LanguageCodePages.js,
//       the table of languages for the page's head, and for the page's tests
//       chart@<ratio>.rgba for the device pixel ratios 1, 1.5, 2 and 3

#include "AnalyzeText.h"
#include "DrawHistogram.h"
#include "IcuCodePage.h"
#include "LocaleCodePage.h"
#include "QtString.h"
#include "StartSentence.h"
#include "TCanvas.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QtMath>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr unsigned CodePages[]
    = { 874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258 };

void Put16(std::string &out, unsigned value)
{
    out += char(value & 0xFF);
    out += char(value >> 8 & 0xFF);
}

void Put32(std::string &out, unsigned value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

std::string Convert(unsigned codePage, const std::u16string &text)
{
    return WideCharToMultiByte(codePage, text, 16).value_or(std::string());
}

std::u16string Decode(unsigned codePage, const std::string &bytes)
{
    return ToUnicodeString(
        MultiByteToWideChar(codePage, QByteArrayView(bytes.data(), qsizetype(bytes.size()))));
}

// "ACP1", the code page, the default bytes, then the conversion: the count and, in the order
// of code points (a lone surrogate as its unit), every one whose bytes are not the default's,
// as the code point (4 bytes), the bytes as a number (2) and their count (1). Then the
// decoding: a unit for every byte, 0xFFFF for a lead byte; the count of lead bytes and for
// each the byte, the unit of the lead byte alone and a unit for every trail byte, 0 where the
// pair is no character (the lead alone, then the trail read again).
std::string CodePageTable(unsigned codePage)
{
    const std::string fallback = Convert(codePage, u"\uFFFF");
    std::string out = "ACP1";
    Put32(out, codePage);
    Put16(out, std::uint8_t(fallback.at(0)));
    std::string entries;
    unsigned count = 0;
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        std::u16string text;
        if (code < 0x10000) {
            text = std::u16string(1, char16_t(code));
        } else {
            text = { char16_t(0xD7C0 + (code >> 10)), char16_t(0xDC00 | (code & 0x3FF)) };
        }
        const std::string bytes = Convert(codePage, text);
        if (bytes == fallback)
            continue;
        if (bytes.empty() || bytes.size() > 2) {
            std::fprintf(
                stderr, "code page %u: U+%04X gives %zu bytes\n", codePage, unsigned(code), bytes.size());
            std::exit(1);
        }
        Put32(entries, code);
        Put16(entries,
            bytes.size() == 1 ? std::uint8_t(bytes[0])
                              : std::uint8_t(bytes[0]) << 8 | std::uint8_t(bytes[1]));
        entries += char(bytes.size());
        ++count;
    }
    Put32(out, count);
    out += entries;

    std::vector<unsigned> leads;
    for (unsigned byte = 0; byte < 256; ++byte) {
        const std::u16string text = Decode(codePage, std::string(1, char(byte)));
        const bool lead = codePage >= 932 && codePage <= 950 && byte >= 0x81 && byte != 0xFF
            && Decode(codePage, std::string { char(byte), 'A' }).size() == 1;
        if (lead)
            leads.push_back(byte);
        Put16(out, lead ? 0xFFFF : text.empty() ? 0xFFFD : text[0]);
    }
    Put32(out, unsigned(leads.size()));
    for (const unsigned lead : leads) {
        out += char(lead);
        const std::u16string alone = Decode(codePage, std::string(1, char(lead)));
        Put16(out, alone.empty() ? 0xFFFD : alone[0]);
        for (unsigned trail = 0; trail < 256; ++trail) {
            const std::u16string pair = Decode(codePage, std::string { char(lead), char(trail) });
            Put16(out, pair.size() == 1 ? pair[0] : 0);
        }
    }
    return out;
}

// The texts drawn as a whole, for the pairs a font's kerning moves; any other text is drawn
// character by character.
const char16_t *const WholeTexts[] = { u"sam", u"sou", u"Ab" };

std::string Escaped(const std::string &bytes)
{
    std::string out;
    for (const unsigned char byte : bytes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", byte);
        out += hex;
    }
    return out;
}

std::string UnitsLiteral(const std::u16string &text)
{
    std::string out = "u\"";
    for (const char16_t unit : text) {
        char hex[12];
        std::snprintf(hex, sizeof hex, "\\x%04X", unsigned(unit));
        out += hex;
    }
    return out + "\"";
}

// The device pixel ratios that the page has cells for; at another one it samples those of the
// next larger ratio.
constexpr double CellScales[] = { 1, 1.5, 2, 3 };

// Each cell drawn by the Linux canvas, black on white, at each ratio on an image of that
// ratio, so that the glyphs are drawn at the device's resolution; its ink as bits, row by row.
std::string GlyphSource()
{
    std::vector<std::u16string> texts;
    for (char16_t c = 0x20; c < 0x17F; ++c) {
        if (c < 0x7F || c >= 0xA0)
            texts.emplace_back(1, c);
    }
    for (const char16_t *text : WholeTexts)
        texts.emplace_back(text);

    std::string out = "// Written by web_tables from the Linux canvas.\n\n#include \"WebGlyphs.h\"\n\n"
                      "const WebGlyph WebGlyphs[] = {\n";
    std::size_t count = 0;
    for (const double scale : CellScales) {
        for (const char16_t *font : { u"Tahoma", u"Courier New" }) {
            // The cell's height: the rows a filled cell covers on a blue image.
            QImage probe(8, 32, QImage::Format_RGB32);
            probe.fill(Qt::blue);
            TCanvas cell(&probe);
            cell.Font.Name = font;
            cell.TextOut(0, 0, u" ");
            int height = 0;
            while (height < probe.height() && probe.pixel(0, height) != QColor(Qt::blue).rgb())
                ++height;
            for (const std::u16string &text : texts) {
                QImage image(qCeil(64 * scale), qCeil(32 * scale), QImage::Format_RGB32);
                image.setDevicePixelRatio(scale);
                image.fill(Qt::white);
                TCanvas canvas(&image);
                canvas.Font.Name = font;
                canvas.Font.Color = clBlack;
                canvas.TextOut(0, 0, text);
                const int width = canvas.PenPos().x();
                // Drawn at 0, 0 the cell shows its whole picture only where the device edges of
                // its size are the picture's, as at these ratios.
                const int deviceWidth = int(DeviceEdge(width, scale));
                const int deviceHeight = int(DeviceEdge(height, scale));
                if (deviceWidth != qCeil(width * scale) || deviceHeight != qCeil(height * scale)) {
                    std::fprintf(stderr, "scale %g: a cell of %d x %d is cut\n", scale, width, height);
                    std::exit(1);
                }
                std::string bits((deviceWidth * deviceHeight + 7) / 8, '\0');
                for (int y = 0; y < deviceHeight; ++y)
                    for (int x = 0; x < deviceWidth; ++x) {
                        if (image.pixel(x, y) == QColor(Qt::black).rgb())
                            bits[std::size_t(y * deviceWidth + x) / 8]
                                |= char(1 << ((y * deviceWidth + x) % 8));
                    }
                char scaleText[16];
                std::snprintf(scaleText, sizeof scaleText, "%g", scale);
                out += "    { " + UnitsLiteral(font) + ", " + UnitsLiteral(text) + ", " + scaleText + ", "
                    + std::to_string(width) + ", " + std::to_string(height) + ", "
                    + std::to_string(deviceWidth) + ", " + std::to_string(deviceHeight) + ", \""
                    + Escaped(bits) + "\" },\n";
                ++count;
            }
        }
    }
    out += "};\n\nconst std::size_t WebGlyphCount = " + std::to_string(count) + ";\n";
    return out;
}

// The table of languages as the page's head reads it: "language" or "language@script".
std::string LanguageSource()
{
    std::string out = "// Written by web_tables from the program's table of languages.\n"
                      "var LanguageCodePages = {\n";
    for (const LanguageCodePage &row : LanguageCodePageTable()) {
        out += "    '";
        out += row.Language;
        if (row.Script) {
            out += '@';
            out += row.Script;
        }
        out += "': " + std::to_string(row.CodePage) + ",\n";
    }
    return out + "};\n";
}

// For the page's tests: the chart of the start sentence as the Linux window shows it at each
// ratio, its device pixels as RGBA bytes row by row.
std::string ChartPixels(double scale)
{
    constexpr int Width = 713;
    constexpr int Height = 217;
    QImage image(int(DeviceEdge(Width, scale)), int(DeviceEdge(Height, scale)), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    // As a press draws it: the frame, then the chart of the counts.
    canvas.Rectangle(0, 0, Width, Height);
    AnalyzeText(StartSentenceText, 1252);
    DrawHistogram(AnalysisState, canvas, Width, Height);
    std::string out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            out += { char(qRed(pixel)), char(qGreen(pixel)), char(qBlue(pixel)), char(0xFF) };
        }
    return out;
}

bool Write(const QString &path, const std::string &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: web_tables <folder> [<reference folder>]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (const unsigned codePage : CodePages) {
        if (!Write(folder + QStringLiteral("/cp%1.bin").arg(codePage), CodePageTable(codePage)))
            return 1;
    }
    if (argc == 3) {
        const QString references = QString::fromLocal8Bit(argv[2]);
        for (const double scale : { 1.0, 1.5, 2.0, 3.0 }) {
            if (!Write(references + QStringLiteral("/chart@%1.rgba").arg(scale), ChartPixels(scale)))
                return 1;
        }
    }
    return Write(folder + QStringLiteral("/WebGlyphs.cpp"), GlyphSource())
            && Write(folder + QStringLiteral("/LanguageCodePages.js"), LanguageSource())
        ? 0
        : 1;
}
