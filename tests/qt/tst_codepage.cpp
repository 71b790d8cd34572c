#include "IcuCodePage.h"
#include "QtString.h"

#include <QTest>

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {

// One row for each code page, named by its number.
void CodePageRows(std::initializer_list<unsigned> codePages)
{
    QTest::addColumn<unsigned>("codePage");
    for (const unsigned codePage : codePages)
        QTest::addRow("%u", codePage) << codePage;
}

// The bytes 0, 1, ..., count - 1 in order.
QByteArray FirstBytes(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += char(i);
    return bytes;
}

} // namespace

class TestCodePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void AnsiCodePageForLocale_data();
    void AnsiCodePageForLocale();
    void GetACP();
    void WideCharToMultiByte_data();
    void WideCharToMultiByte();
    void AsciiIsUnchanged_data();
    void AsciiIsUnchanged();
    void MultiByteToWideChar_data();
    void MultiByteToWideChar();
    void EveryByteGivesACharacter_data();
    void EveryByteGivesACharacter();
};

void TestCodePage::initTestCase()
{
    // Nothing has asked for the code page yet: an empty LC_ALL is passed over and LC_CTYPE
    // goes before LANG.
    qputenv("LC_ALL", "");
    qputenv("LC_CTYPE", "ru_RU.UTF-8");
    qputenv("LANG", "el_GR.UTF-8");
}

void TestCodePage::AnsiCodePageForLocale_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<unsigned>("codePage");
    QTest::newRow("Czech") << "cs_CZ.UTF-8"_ba << 1250u;
    QTest::newRow("Slovak, no codeset") << "sk_SK"_ba << 1250u;
    QTest::newRow("Polish") << "pl_PL.UTF-8"_ba << 1250u;
    QTest::newRow("Hungarian") << "hu_HU.UTF-8"_ba << 1250u;
    QTest::newRow("Croatian") << "hr_HR.UTF-8"_ba << 1250u;
    QTest::newRow("Slovenian") << "sl_SI.UTF-8"_ba << 1250u;
    QTest::newRow("Romanian") << "ro_RO.UTF-8"_ba << 1250u;
    QTest::newRow("Russian") << "ru_RU.UTF-8"_ba << 1251u;
    QTest::newRow("Ukrainian") << "uk_UA.UTF-8"_ba << 1251u;
    QTest::newRow("Bulgarian") << "bg_BG.UTF-8"_ba << 1251u;
    QTest::newRow("English") << "en_US.UTF-8"_ba << 1252u;
    QTest::newRow("German with modifier") << "de_DE@euro"_ba << 1252u;
    QTest::newRow("French, language only") << "fr"_ba << 1252u;
    QTest::newRow("Spanish") << "es_ES.ISO-8859-1"_ba << 1252u;
    QTest::newRow("Italian") << "it_IT.UTF-8"_ba << 1252u;
    QTest::newRow("Greek") << "el_GR.UTF-8"_ba << 1253u;
    QTest::newRow("Turkish") << "tr_TR.UTF-8"_ba << 1254u;
    QTest::newRow("Hebrew") << "he_IL.UTF-8"_ba << 1255u;
    QTest::newRow("Arabic") << "ar_EG.UTF-8"_ba << 1256u;
    QTest::newRow("Lithuanian") << "lt_LT.UTF-8"_ba << 1257u;
    QTest::newRow("Latvian") << "lv_LV.UTF-8"_ba << 1257u;
    QTest::newRow("Estonian") << "et_EE.UTF-8"_ba << 1257u;
    QTest::newRow("Vietnamese") << "vi_VN.UTF-8"_ba << 1258u;
    QTest::newRow("Thai") << "th_TH.UTF-8"_ba << 874u;
    QTest::newRow("Japanese") << "ja_JP.UTF-8"_ba << 932u;
    QTest::newRow("Chinese, mainland") << "zh_CN.UTF-8"_ba << 936u;
    QTest::newRow("Chinese, Taiwan") << "zh_TW.UTF-8"_ba << 950u;
    QTest::newRow("Chinese, Hong Kong") << "zh_HK.UTF-8"_ba << 950u;
    QTest::newRow("Korean") << "ko_KR.EUC-KR"_ba << 949u;
    QTest::newRow("Serbian, Cyrillic by default") << "sr_RS.UTF-8"_ba << 1251u;
    QTest::newRow("Serbian in Cyrillic") << "sr_RS@cyrillic"_ba << 1251u;
    QTest::newRow("Serbian in Latin") << "sr_RS.UTF-8@latin"_ba << 1250u;
    QTest::newRow("Serbian in Latin, Montenegro") << "sr_ME@latin"_ba << 1250u;
    QTest::newRow("Bosnian, Latin by default") << "bs_BA.UTF-8"_ba << 1250u;
    QTest::newRow("Bosnian in Cyrillic") << "bs_BA@cyrillic"_ba << 1251u;
    QTest::newRow("Uzbek, Latin by default") << "uz_UZ.UTF-8"_ba << 1254u;
    QTest::newRow("Uzbek in Cyrillic") << "uz_UZ.UTF-8@cyrillic"_ba << 1251u;
    QTest::newRow("Azerbaijani, Latin by default") << "az_AZ.UTF-8"_ba << 1254u;
    QTest::newRow("Azerbaijani in Cyrillic") << "az_AZ@cyrillic"_ba << 1251u;
    QTest::newRow("Tatar") << "tt_RU.UTF-8"_ba << 1251u;
    QTest::newRow("Kazakh") << "kk_KZ.UTF-8"_ba << 1251u;
    QTest::newRow("Kyrgyz") << "ky_KG.UTF-8"_ba << 1251u;
    QTest::newRow("Mongolian") << "mn_MN.UTF-8"_ba << 1251u;
    QTest::newRow("Tajik") << "tg_TJ.UTF-8"_ba << 1251u;
    QTest::newRow("Macedonian") << "mk_MK.UTF-8"_ba << 1251u;
    QTest::newRow("Belarusian") << "be_BY.UTF-8"_ba << 1251u;
    QTest::newRow("Bashkir") << "ba_RU.UTF-8"_ba << 1251u;
    QTest::newRow("unknown script keeps the language's code page") << "sr_RS@iqtelif"_ba << 1251u;
    QTest::newRow("Turkmen") << "tk_TM.UTF-8"_ba << 1250u;
    QTest::newRow("Albanian") << "sq_AL.UTF-8"_ba << 1250u;
    QTest::newRow("Persian") << "fa_IR.UTF-8"_ba << 1256u;
    QTest::newRow("Urdu") << "ur_PK.UTF-8"_ba << 1256u;
    QTest::newRow("Uyghur") << "ug_CN.UTF-8"_ba << 1256u;
    QTest::newRow("Chinese, Singapore") << "zh_SG.UTF-8"_ba << 936u;
    QTest::newRow("Chinese, Macau") << "zh_MO.UTF-8"_ba << 950u;
    QTest::newRow("C") << "C"_ba << 1250u;
    QTest::newRow("C with codeset") << "C.UTF-8"_ba << 1250u;
    QTest::newRow("POSIX") << "POSIX"_ba << 1250u;
    QTest::newRow("empty") << QByteArray() << 1250u;
}

void TestCodePage::AnsiCodePageForLocale()
{
    QFETCH(QByteArray, locale);
    QFETCH(unsigned, codePage);
    QCOMPARE(::AnsiCodePageForLocale(locale), codePage);
}

void TestCodePage::GetACP()
{
    QCOMPARE(::GetACP(), 1251u);
    qputenv("LC_ALL", "ja_JP.UTF-8");
    QCOMPARE(::GetACP(), 1251u);
}

void TestCodePage::WideCharToMultiByte_data()
{
    QTest::addColumn<unsigned>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("outputSize");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Czech letters in 1250") << 1250u << u"Šíleně žluťoučký"_s << qsizetype(511) << true
                                           << "\x8A\xEDlen\xEC \x9Elu\x9Dou\xE8k\xFD"_ba;
    QTest::newRow("Cyrillic in 1251") << 1251u << u"Ая"_s << qsizetype(511) << true << "\xC0\xFF"_ba;
    QTest::newRow("euro sign in 1252") << 1252u << u"€"_s << qsizetype(511) << true << "\x80"_ba;
    QTest::newRow("best fit: à in 1250") << 1250u << u"à"_s << qsizetype(511) << true << "a"_ba;
    QTest::newRow("best fit: ñ and Ǹ in 1250") << 1250u << u"ñǸ"_s << qsizetype(511) << true << "nN"_ba;
    QTest::newRow("best fit: ř in 1252") << 1252u << u"ř"_s << qsizetype(511) << true << "r"_ba;
    QTest::newRow("no decomposition gives ?") << 1250u << u"中"_s << qsizetype(511) << true << "?"_ba;
    QTest::newRow("non-BMP character gives ?") << 1250u << u"a😀b"_s << qsizetype(511) << true << "a?b"_ba;
    QTest::newRow("lone high surrogate gives ?")
        << 1250u << QString(QChar(0xD83D)) << qsizetype(511) << true << "?"_ba;
    // ICU's own substitution writes nothing for these default-ignorable characters.
    QTest::newRow("joiners, marks and selectors give ?")
        << 1250u << u"a\u200Bb\u200Dc\u200Ed\u202Ee\u2060f\uFE0Fg\uFEFF"_s << qsizetype(511) << true
        << "a?b?c?d?e?f?g?"_ba;
    QTest::newRow("soft hyphen in 932 gives ?") << 932u << u"\u00AD"_s << qsizetype(511) << true << "?"_ba;
    QTest::newRow("best fit: letters with a stroke in 1252")
        << 1252u << u"ŁłĐđĦħŦŧƀƶǤ"_s << qsizetype(511) << true << "LlDdHhTtbzG"_ba;
    QTest::newRow("best fit: ligatures by their first letter in 1250")
        << 1250u << u"ÆæŒœ"_s << qsizetype(511) << true << "AaOo"_ba;
    QTest::newRow("best fit: dotless i, script g in 1250")
        << 1250u << u"ıɡ"_s << qsizetype(511) << true << "ig"_ba;
    QTest::newRow("best fit: ordinals, letterlike symbols, fullwidth in 1250")
        << 1250u << u"ªºℂℕℝℓＡｚ"_s << qsizetype(511) << true << "aoCNRlAz"_ba;
    QTest::newRow("best fit: signs by their initial in 1250")
        << 1250u << u"¢£¥ƒ"_s << qsizetype(511) << true << "cLYf"_ba;
    QTest::newRow("best fit: Icelandic letters, sharp s and signs in 932")
        << 932u << u"ÐðÞþßÆøª©®"_s << qsizetype(511) << true << "DdTtsAoacR"_ba;
    QTest::newRow("squared, circled and compatibility forms give ?")
        << 1250u << u"㎞ⓐĳʰ"_s << qsizetype(511) << true << "????"_ba;
    QTest::newRow("Latin Extended Additional gives ?")
        << 1252u << u"ạẞ"_s << qsizetype(511) << true << "??"_ba;
    // Windows writes '?' rather than a look-alike of two bytes.
    QTest::newRow("no double-byte best fit in 932")
        << 932u << u"\uF902ἀ"_s << qsizetype(511) << true << "??"_ba;
    QTest::newRow("mathematical letter outside the BMP gives ?")
        << 1250u << u"\U0001D400"_s << qsizetype(511) << true << "?"_ba;
    QTest::newRow("double-byte character in 932")
        << 932u << u"日本"_s << qsizetype(511) << true << "\x93\xFA\x96\x7B"_ba;
    QTest::newRow("missing character in 932 gives one ?")
        << 932u << u"aกb"_s << qsizetype(511) << true << "a?b"_ba;
    QTest::newRow("best fit in 932") << 932u << u"ř"_s << qsizetype(511) << true << "r"_ba;
    QTest::newRow("UTF-8 outside the BMP")
        << 65001u << u"😀"_s << qsizetype(511) << true << "\xF0\x9F\x98\x80"_ba;
    QTest::newRow("UTF-8") << 65001u << u"žé€"_s << qsizetype(511) << true
                           << "\xC5\xBE\xC3\xA9\xE2\x82\xAC"_ba;
    QTest::newRow("empty text") << 1250u << QString() << qsizetype(511) << true << QByteArray();
    QTest::newRow("output fills the area") << 1250u << u"abc"_s << qsizetype(3) << true << "abc"_ba;
    QTest::newRow("output one byte over the area")
        << 1250u << u"abcd"_s << qsizetype(3) << false << QByteArray();
    QTest::newRow("UTF-8 over the area") << 65001u << u"ž"_s << qsizetype(1) << false << QByteArray();
    QTest::newRow("unknown code page") << 12345u << u"a"_s << qsizetype(511) << false << QByteArray();
}

void TestCodePage::WideCharToMultiByte()
{
    QFETCH(unsigned, codePage);
    QFETCH(QString, text);
    QFETCH(qsizetype, outputSize);
    QFETCH(bool, converts);
    QFETCH(QByteArray, bytes);
    const std::optional<std::string> result
        = ::WideCharToMultiByte(codePage, ToUnicodeString(text), std::size_t(outputSize));
    QCOMPARE(result.has_value(), converts);
    if (converts)
        QCOMPARE(QByteArray::fromStdString(*result), bytes);
}

void TestCodePage::AsciiIsUnchanged_data()
{
    CodePageRows({ 874u, 932u, 936u, 949u, 950u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u,
        1258u, 65001u });
}

// The counting relies on U+0000..U+007F becoming the bytes of the same value. ICU's 932
// table swaps 0x1A, 0x1C and 0x7F, which Windows does not.
void TestCodePage::AsciiIsUnchanged()
{
    QFETCH(unsigned, codePage);
    const QByteArray ascii = FirstBytes(128);
    const UnicodeString text(ascii.begin(), ascii.end());
    QCOMPARE(
        QByteArray::fromStdString(::WideCharToMultiByte(codePage, text, 511).value_or(std::string())), ascii);
    QCOMPARE(::MultiByteToWideChar(codePage, ascii), QString::fromLatin1(ascii));
}

void TestCodePage::MultiByteToWideChar_data()
{
    QTest::addColumn<unsigned>("codePage");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("1250 byte 0x8A") << 1250u << "\x8A"_ba << u"Š"_s;
    QTest::newRow("1250 Czech word") << 1250u << "\xE8\x65sk\xFD"_ba << u"český"_s;
    QTest::newRow("1251 byte 0xC0") << 1251u << "\xC0"_ba << u"А"_s;
    QTest::newRow("1252 byte 0x80") << 1252u << "\x80"_ba << u"€"_s;
    QTest::newRow("932 double-byte") << 932u << "\x93\xFA\x96\x7B"_ba << u"日本"_s;
    QTest::newRow("UTF-8") << 65001u << "\xC5\xBE"_ba << u"ž"_s;
    QTest::newRow("NUL byte kept") << 1250u << QByteArray("a\0b", 3) << QString(u"a\0b"_s);
    QTest::newRow("empty") << 1250u << QByteArray() << QString();
    // The double-byte code pages are decoded in pieces of 64 KiB: a character cut by the end
    // of a piece, and ASCII controls after it that ICU's 932 would swap, come out whole.
    QTest::newRow("932 characters across pieces")
        << 932u << "a"_ba + "\x93\xFA"_ba.repeated(40'000) + "\x1A\x1C\x7F"_ba
        << u"a"_s + u"日"_s.repeated(40'000) + u"\x1A\x1C\x7F"_s;
    QTest::newRow("936 characters across pieces")
        << 936u << "a"_ba + "\xD6\xD0"_ba.repeated(40'000) << u"a"_s + u"中"_s.repeated(40'000);
    QTest::newRow("unknown code page") << 12345u << "a"_ba << QString();
}

void TestCodePage::MultiByteToWideChar()
{
    QFETCH(unsigned, codePage);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(::MultiByteToWideChar(codePage, bytes), text);
}

void TestCodePage::EveryByteGivesACharacter_data()
{
    CodePageRows({ 874u, 1250u, 1251u, 1252u, 1253u, 1255u, 1257u });
}

// Bytes the code page leaves undefined (0x81 in 1250, for instance) still give one character each.
void TestCodePage::EveryByteGivesACharacter()
{
    QFETCH(unsigned, codePage);
    QCOMPARE(::MultiByteToWideChar(codePage, FirstBytes(256)).size(), 256);
}

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
