/*
 * Checks the text analysis through Qt Test: table rows go in as QString, are converted to
 * UnicodeString and analysed, and the results are compared with expected values. AnalyzeText
 * leaves its counts in the global AnalysisState, so a test that reads the state first runs an
 * analysis of its own and does not depend on the order of tests. ToSingleByteText is tested by its
 * return value alone, which shows the cutting and failing of the conversion apart from the
 * counting.
 */
#include "AnalyzeText.h"
#include "TestSupport.h"

#include <QTest>

#include <numeric>
#include <utility>

using namespace Qt::Literals::StringLiterals;

// Qt Test runs the private slots and takes the rows for a slot from the one with the same name and
// _data. The slots hide the program's functions of the same names, so calls to those need the
// leading ::.
class TestAnalysis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void AnalyzeText_data();
    void AnalyzeText();
    void StartSentenceLetterCounts();
    void LaterAnalysisKeepsNothingOfEarlier();
    void LabelTexts_data();
    void LabelTexts();
    void ChartDescription_data();
    void ChartDescription();
    void ToSingleByteText_data();
    void ToSingleByteText();
};

// The expected length counts bytes after conversion and cutting, not characters of the line. In
// each row the vowels, consonants and others add up to it.
void TestAnalysis::AnalyzeText_data()
{
    QTest::addColumn<QString>("line");
    // The column is unsigned, so the rows write 1250u: Qt Test checks the type of each value
    // against its column and does not convert an int.
    QTest::addColumn<unsigned>("codePage");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("vowels");
    QTest::addColumn<int>("consonants");
    QTest::addColumn<int>("others");
    QTest::newRow("empty line") << QString() << 1250u << 0 << 0 << 0 << 0;
    QTest::newRow("start sentence") << StartSentence << 1250u << 73 << 26 << 36 << 11;
    QTest::newRow("Y and y") << u"Yy"_s << 1250u << 2 << 2 << 0 << 0;
    QTest::newRow("a, b and c") << u"abc"_s << 1250u << 3 << 1 << 2 << 0;
    QTest::newRow("Y is a vowel, either case") << u"AEIOUY aeiouy"_s << 1250u << 13 << 12 << 0 << 1;
    QTest::newRow("300 ASCII letters cut to 255") << QString(300, u'b') << 1250u << 255 << 0 << 255 << 0;
    // Š becomes the single byte 0x8A, which is no letter; o and a are the vowels, k and l the
    // consonants.
    QTest::newRow("Škola in 1250") << u"Škola"_s << 1250u << 5 << 2 << 2 << 1;
    QTest::newRow("Czech letters in 1250 are others") << u"čřšžůÁ"_s << 1250u << 6 << 0 << 0 << 6;
    QTest::newRow("best fit: à in 1250 is a") << u"à"_s << 1250u << 1 << 1 << 0 << 0;
    // Each of the five units is a character of its own: nothing vanishes in the conversion.
    QTest::newRow("joiner and variation selector count as others")
        << u"a\u200Db\uFE0Fc"_s << 1250u << 5 << 1 << 2 << 2;
    // Ł and ź fall back to L and z, which count with d as three consonants; ó has a byte of its
    // own in 1252, outside the ASCII letters, and is the one other.
    QTest::newRow("best fit: Łódź in 1252 keeps its L and z") << u"Łódź"_s << 1252u << 4 << 0 << 3 << 1;
    QTest::newRow("best fit: æ and ø in 1250 are a and o") << u"æø"_s << 1250u << 2 << 2 << 0 << 0;
    QTest::newRow("digits, blanks, @") << u"0123456789 @"_s << 1250u << 12 << 0 << 0 << 12;
    // Folding by 32 moves these onto 0x3B..0x40 and 0x5B..0x5E, next to the letters.
    QTest::newRow("punctuation 0x5B..0x60 and 0x7B..0x7E") << u"[\\]^_`{|}~"_s << 1250u << 10 << 0 << 0 << 10;
    // The line has 256 units, since the emoji is a surrogate pair. The cut at 255 units leaves
    // half of the pair, which gives one byte that is no letter.
    QTest::newRow("254 ASCII and a non-BMP character")
        << QString(254, u'x') + u"😀"_s << 1250u << 255 << 0 << 254 << 1;
    // ア is 0x83 0x41 and カ is 0x83 0x4A in 932: their second bytes read as A and J.
    QTest::newRow("double-byte characters in 932") << u"アカ"_s << 932u << 4 << 1 << 1 << 2;
    // 128 characters give 256 bytes. The cut to 255 keeps 127 whole pairs, each with a second byte
    // that reads as A, and one lone first byte: 127 vowels and 127 + 1 = 128 others.
    QTest::newRow("255-byte cut inside a character in 932")
        << QString(128, u'ア') << 932u << 255 << 127 << 0 << 128;
    // 200 * 3 = 600 bytes exceed the 511 that a conversion may give, so it fails as a whole and
    // the analysis sees an empty text.
    QTest::newRow("UTF-8: 200 three-byte characters") << QString(200, u'€') << 65001u << 0 << 0 << 0 << 0;
    // 85 * 3 = 255 bytes fit exactly, with nothing cut.
    QTest::newRow("UTF-8: 85 three-byte characters") << QString(85, u'€') << 65001u << 255 << 0 << 0 << 255;
}

void TestAnalysis::AnalyzeText()
{
    QFETCH(QString, line);
    QFETCH(unsigned, codePage);
    QFETCH(int, length);
    QFETCH(int, vowels);
    QFETCH(int, consonants);
    QFETCH(int, others);

    ::AnalyzeText(ToUnicodeString(line), codePage);
    const TAnalysisState &state = AnalysisState;
    QCOMPARE(state.TextLength, length);
    QCOMPARE(state.AnalysisText.Length(), length);
    QCOMPARE(state.VowelCount, vowels);
    QCOMPARE(state.ConsonantCount, consonants);
    // The state holds no count of others; it is what remains of the length.
    QCOMPARE(state.TextLength - state.VowelCount - state.ConsonantCount, others);

    const auto &letters = state.LetterCounts;
    // Letters are counted from index 1 for A to 26 for Z, so index 0 must stay zero.
    QCOMPARE(letters[0], 0);
    QCOMPARE(std::accumulate(letters.begin() + 1, letters.end(), 0), vowels + consonants);
    // These are the indexes of A, E, I, O, U and Y, which ties the vowel total to the counts of
    // the single letters.
    QCOMPARE(letters[1] + letters[5] + letters[9] + letters[15] + letters[21] + letters[25], vowels);
}

void TestAnalysis::StartSentenceLetterCounts()
{
    ::AnalyzeText(ToUnicodeString(StartSentence), 1250);
    QCOMPARE(AnalysisState.LetterCounts, ::StartSentenceLetterCounts);
    // Comparing with Latin-1 works only while the sentence keeps to characters that have the same
    // byte there and in 1250.
    QCOMPARE(QByteArrayView(AnalysisState.AnalysisText.Bytes()), StartSentence.toLatin1());
}

void TestAnalysis::LaterAnalysisKeepsNothingOfEarlier()
{
    ::AnalyzeText(u"Zzz zzz", 1250);
    // The first analysis leaves six Z behind, and the step is spoilt by hand: the second analysis
    // must clear the one and set the other back to 20.
    AnalysisState.BarStep = 0;
    ::AnalyzeText(u"a", 1250);
    QCOMPARE(AnalysisState.BarStep, 20);
    QCOMPARE(AnalysisState.TextLength, 1);
    QCOMPARE(AnalysisState.VowelCount, 1);
    QCOMPARE(AnalysisState.ConsonantCount, 0);
    QCOMPARE(AnalysisState.LetterCounts[26], 0);
    QCOMPARE(AnalysisState.LetterCounts[1], 1);
    QCOMPARE(AnalysisState.AnalysisText.Bytes(), "a");
}

void TestAnalysis::LabelTexts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("empty line") << QString()
                                << QStringList { u"Počet znaků: 0"_s, u"Počet samohlásek: 0"_s,
                                       u"Počet souhlásek: 0"_s, u"Počet jiných znaků: 0"_s };
    QTest::newRow("start sentence") << StartSentence
                                    << QStringList { u"Počet znaků: 73"_s, u"Počet samohlásek: 26"_s,
                                           u"Počet souhlásek: 36"_s, u"Počet jiných znaků: 11"_s };
    QTest::newRow("300 characters") << QString(300, u'-')
                                    << QStringList { u"Počet znaků: 255"_s, u"Počet samohlásek: 0"_s,
                                           u"Počet souhlásek: 0"_s, u"Počet jiných znaků: 255"_s };
}

// The order of the returned texts matters too: characters, vowels, consonants, others.
void TestAnalysis::LabelTexts()
{
    QFETCH(QString, line);
    QFETCH(QStringList, labels);
    QStringList texts;
    for (const UnicodeString &text : ::AnalyzeText(ToUnicodeString(line), 1250))
        texts.append(ToQString(text));
    QCOMPARE(texts, labels);
}

void TestAnalysis::ChartDescription_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("description");
    QTest::newRow("empty line") << QString()
                                << u"Výskyty písmen: žádné. Samohlásek celkem 0, souhlásek celkem 0."_s;
    // Both Czech letters have bytes outside A to Z in 1250, so the description names no letter, as
    // for an empty line.
    QTest::newRow("no letters, only others")
        << u"čř 123"_s << u"Výskyty písmen: žádné. Samohlásek celkem 0, souhlásek celkem 0."_s;
    QTest::newRow("start sentence, letters in alphabetical order")
        << StartSentence
        << u"Výskyty písmen: A 4, B 1, C 2, D 1, E 10, I 5, K 5, L 2, M 1, N 3, O 3, R 2, S 2, T 8, U 2, "
           u"V 2, X 2, Y 2, Z 5. Samohlásek celkem 26, souhlásek celkem 36."_s;
    QTest::newRow("A and Z, either case, counted together")
        << u"zZa"_s << u"Výskyty písmen: A 1, Z 2. Samohlásek celkem 1, souhlásek celkem 2."_s;
    QTest::newRow("counts above 9 and past the 255-byte cut")
        << QString(300, u'q') << u"Výskyty písmen: Q 255. Samohlásek celkem 0, souhlásek celkem 255."_s;
}

void TestAnalysis::ChartDescription()
{
    QFETCH(QString, line);
    QFETCH(QString, description);
    ::AnalyzeText(ToUnicodeString(line), 1250);
    QCOMPARE(ToQString(::ChartDescription(AnalysisState)), description);
}

void TestAnalysis::ToSingleByteText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<unsigned>("codePage");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << 1250u << QByteArray();
    QTest::newRow("Škola in 1250") << u"Škola"_s << 1250u << "\x8Akola"_ba;
    QTest::newRow("300 ASCII characters") << QString(300, u'q') << 1250u << QByteArray(255, 'q');
    // Were the whole pair converted, UTF-8 would give its first byte 0xF0 instead of '?'.
    QTest::newRow("cut between the halves of a surrogate pair")
        << QString(254, u'x') + u"😀"_s << 65001u << QByteArray(254, 'x') + '?';
    // The 254 letters leave room for one byte, so only the first byte of the last character, 0x93,
    // survives.
    QTest::newRow("cut inside a double-byte character")
        << QString(254, u'x') + u"日"_s << 932u << QByteArray(254, 'x') + '\x93';
    // The limit applies before the cut: 170 * 3 + 1 = 511 bytes still convert, and the first 255
    // of them are 85 whole characters.
    QTest::newRow("UTF-8: 511 bytes convert")
        << QString(170, u'€') + u'a' << 65001u << QByteArray("\xE2\x82\xAC").repeated(85);
    // One more letter makes 512 bytes, and the result is empty, not a shortened text.
    QTest::newRow("UTF-8: 512 bytes fail") << QString(170, u'€') + u"ab"_s << 65001u << QByteArray();
    QTest::newRow("unknown code page") << u"abc"_s << 12345u << QByteArray();
}

void TestAnalysis::ToSingleByteText()
{
    QFETCH(QString, text);
    QFETCH(unsigned, codePage);
    QFETCH(QByteArray, bytes);
    // QByteArray treats null and empty as equal, so the rows with QByteArray() match the empty
    // string that a failed conversion returns.
    QCOMPARE(QByteArray::fromStdString(::ToSingleByteText(ToUnicodeString(text), codePage)), bytes);
}

// The tests need no window, so a core application is enough and they run without a display.
QTEST_GUILESS_MAIN(TestAnalysis)
#include "tst_analysis.moc"
