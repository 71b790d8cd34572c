// A text control against its stock widget (see EditDifferential.h) on sequences made from the
// fuzzer's bytes: built as fuzz_edit (TEdit against QLineEdit, FUZZ_CONTROL=Edit) and fuzz_memo
// (TMemo against QPlainTextEdit, FUZZ_CONTROL=Memo).
// A finding is a difference as well as a crash: the sequence is shrunk, printed and the target
// aborts.

#include "EditDifferential.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr EditDifferential::Control Control = EditDifferential::Control::FUZZ_CONTROL;
constexpr const char *Compared = Control == EditDifferential::Control::Edit
    ? "TEdit differs from QLineEdit"
    : "TMemo differs from QPlainTextEdit";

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
    EditDifferential::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    EditDifferential::ByteChoices choices({ data, size });
    const EditDifferential::Case testCase = EditDifferential::Generate(choices, Control);
    if (!EditDifferential::Run(testCase))
        return 0;
    const EditDifferential::Case shrunk = EditDifferential::Shrink(testCase);
    const std::optional<EditDifferential::Difference> difference = EditDifferential::Run(shrunk);
    std::fprintf(stderr, "%s, shrunk from %zu steps:\n%s  after step %d: %s\n", Compared,
        testCase.Steps.size(), qPrintable(EditDifferential::Describe(shrunk)),
        difference ? difference->StepIndex + 1 : 0,
        difference ? qPrintable(difference->Description) : "(no longer differs)");
    std::abort();
}
