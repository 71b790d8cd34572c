// Our conversion of every BMP character against Windows' own best-fit tables, compared by what
// the analysis counts: the vowels, consonants and other characters that the bytes make. The
// tables are not part of the project; the test looks for them in a folder
// shared/reference/windows-bestfit beside the source tree or one of its parents, and is
// skipped without them.

#include "IcuCodePage.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QTest>

#include <unicode/uchar.h>

#include <array>
#include <optional>

namespace {

// The bytes that Windows writes for each UTF-16 unit, from a table's WCTABLE section; a unit
// the table lacks becomes the default character '?'.
using ReferenceTable = QHash<char16_t, QByteArray>;

std::optional<QString> ReferenceFolder()
{
    QDir dir(QStringLiteral(PROJECT_SOURCE_DIR));
    do {
        const QString folder = dir.filePath(QStringLiteral("../shared/reference/windows-bestfit"));
        if (QFileInfo(folder).isDir())
            return QDir::cleanPath(folder);
    } while (dir.cdUp());
    return std::nullopt;
}

std::optional<ReferenceTable> ReadReference(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    ReferenceTable table;
    bool inTable = false;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        line.truncate(line.indexOf(';') < 0 ? line.size() : line.indexOf(';'));
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.first().startsWith("WCTABLE")) {
            inTable = true;
        } else if (fields.first() == "ENDCODEPAGE") {
            break;
        } else if (inTable && fields.size() == 2) {
            bool unitOk = false;
            bool bytesOk = false;
            const uint unit = fields[0].toUInt(&unitOk, 16);
            const uint bytes = fields[1].toUInt(&bytesOk, 16);
            if (!unitOk || !bytesOk)
                return std::nullopt;
            QByteArray converted;
            if (bytes > 0xFF)
                converted += static_cast<char>(bytes >> 8);
            converted += static_cast<char>(bytes & 0xFF);
            table.insert(static_cast<char16_t>(unit), converted);
        }
    }
    return table.isEmpty() ? std::nullopt : std::optional(table);
}

// Vowels, consonants and other characters among the bytes, as the analysis counts them.
struct CountClass
{
    int Vowels = 0;
    int Consonants = 0;
    int Others = 0;

    explicit CountClass(const QByteArray &bytes)
    {
        for (const char byte : bytes) {
            const char upper = static_cast<char>(byte & ~0x20);
            if (QByteArrayView("AEIOUY").contains(upper))
                ++Vowels;
            else if (upper >= 'A' && upper <= 'Z')
                ++Consonants;
            else
                ++Others;
        }
    }

    bool operator==(const CountClass &) const = default;
};

bool IsAsciiLetter(const QByteArray &bytes)
{
    return bytes.size() == 1 && CountClass(bytes).Others == 0;
}

QString BlockName(char16_t unit)
{
    const auto block = u_getIntPropertyValue(unit, UCHAR_BLOCK);
    return QString::fromLatin1(u_getPropertyValueName(UCHAR_BLOCK, block, U_LONG_PROPERTY_NAME));
}

QString Hex(char16_t unit)
{
    return QStringLiteral("U+%1").arg(static_cast<uint>(unit), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

class TestBestFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void CountsFollowWindows_data();
    void CountsFollowWindows();
};

void TestBestFit::CountsFollowWindows_data()
{
    QTest::addColumn<unsigned>("codePage");
    QTest::addColumn<double>("minimumAgreement");
    QTest::newRow("1250") << 1250u << 99.5;
    QTest::newRow("1251") << 1251u << 99.5;
    QTest::newRow("1252") << 1252u << 99.5;
    QTest::newRow("932") << 932u << 98.5;
}

// Every unit gives at least one byte, and where Windows writes an ASCII letter we write the
// same letter. Other differences in the counts are listed by Unicode block and allowed up
// to the agreement given.
void TestBestFit::CountsFollowWindows()
{
    QFETCH(unsigned, codePage);
    QFETCH(double, minimumAgreement);
    const std::optional<QString> folder = ReferenceFolder();
    if (!folder)
        QSKIP("No Windows best-fit tables: no shared/reference/windows-bestfit beside the source tree or one "
              "of its parents");
    const std::optional<ReferenceTable> reference
        = ReadReference(QStringLiteral("%1/bestfit%2.txt").arg(*folder).arg(codePage));
    QVERIFY2(reference, "The best-fit table is missing or unreadable");

    int total = 0;
    int agreeing = 0;
    QStringList vanished;
    QStringList lettersLost;
    QMap<QString, int> differencesByBlock;
    for (uint code = 0x0001; code <= 0xFFFF; ++code) {
        const auto unit = static_cast<char16_t>(code);
        if (QChar::isSurrogate(unit))
            continue;
        ++total;
        const QByteArray ours = QByteArray::fromStdString(
            ::WideCharToMultiByte(codePage, std::u16string_view(&unit, 1), 511).value_or(std::string()));
        const QByteArray windows = reference->value(unit, QByteArrayLiteral("?"));
        if (ours.isEmpty())
            vanished += Hex(unit);
        if (IsAsciiLetter(windows) && ours != windows)
            lettersLost += Hex(unit) + QLatin1Char(' ') + QChar(unit);
        if (CountClass(ours) == CountClass(windows))
            ++agreeing;
        else
            ++differencesByBlock[BlockName(unit)];
    }

    for (auto it = differencesByBlock.cbegin(); it != differencesByBlock.cend(); ++it)
        qInfo("%u: %d differ in %s", codePage, it.value(), qPrintable(it.key()));
    const double agreement = 100.0 * agreeing / total;
    qInfo("%u: %d of %d code points agree (%.2f %%)", codePage, agreeing, total, agreement);
    QVERIFY2(vanished.isEmpty(), qPrintable(QStringLiteral("Give no byte: ") + vanished.join(u' ')));
    QVERIFY2(lettersLost.isEmpty(), qPrintable(QStringLiteral("Letters lost: ") + lettersLost.join(u' ')));
    QVERIFY2(agreement >= minimumAgreement, qPrintable(QStringLiteral("Agreement %1 %").arg(agreement)));
}

QTEST_GUILESS_MAIN(TestBestFit)
#include "tst_bestfit.moc"
