// A text control against its stock widget (see tests/support/stock/Comparison.h) on sequences made from the
// fuzzer's bytes: built as fuzz_edit (TEdit against QLineEdit, FUZZ_CONTROL=Edit) and fuzz_memo
// (TMemo against QPlainTextEdit, FUZZ_CONTROL=Memo).
// A finding is a difference as well as a crash: the sequence is shrunk, printed and the target
// aborts.

#include "Comparison.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr Stock::Control Control = Stock::Control::FUZZ_CONTROL;
constexpr const char *Compared
    = Control == Stock::Control::Edit ? "TEdit differs from QLineEdit" : "TMemo differs from QPlainTextEdit";

} // namespace

extern "C" int LLVMFuzzerInitialize(int * /*argc*/, char *** /*argv*/)
{
    // Offscreen, in a UTF-8 locale and unscaled, as the tests run.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_FONT_DPI");
    static int argc = 1;
    static char name[] = "fuzz_text_control";
    static char *argv[] = { name, nullptr };
    // Never destroyed: libFuzzer leaves through exit(), when Qt's own statics may be gone.
    new QApplication(argc, argv);
    Stock::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Stock::ByteChoices choices({ data, size });
    const Stock::Case testCase = Stock::Generate(choices, Control);
    if (!Stock::Run(testCase))
        return 0;
    const Stock::Case shrunk = Stock::Shrink(testCase);
    const std::optional<Stock::Difference> difference = Stock::Run(shrunk);
    std::fprintf(stderr, "%s, shrunk from %zu steps:\n%s  after step %d: %s\n", Compared,
        testCase.Steps.size(), qPrintable(Stock::Describe(shrunk)),
        difference ? difference->StepIndex + 1 : 0,
        difference ? qPrintable(difference->Description) : "(no longer differs)");
    std::abort();
}
