#include "TApplication.h"

#include "Page.h"
#include "Random.h"
#include "TControlCanvas.h"
#include "TForm.h"

#include <cstdlib>
#include <emscripten.h>

TApplication *Application = nullptr;

// The handle goes with the entry; the page's object and its window stay.
TApplication::TApplication(int &, char **)
{
    Application = new TApplication(PageTag {});
}

TApplication::TApplication(PageTag)
{
    Randomize();
}

void TApplication::ShowException(const Exception &exception)
{
    const UnicodeString text = ReportText(exception.Message);
    PageReport(text.data(), int(text.size()), Title.data(), int(Title.size()));
}

void TApplication::StartFailed()
{
    const Exception failure = ExceptionBeingHandled();
    const UnicodeString text = ReportText(failure.Message);
    PageStartFailed(text.data(), int(text.size()));
    // Nothing else runs; the page keeps showing the reason.
    emscripten_force_exit(1);
    std::abort();
}

void TApplication::HandlerDone()
{
    PaintPending();
}

void TApplication::Run()
{
    if (MainForm) {
        MainForm->Shown = true;
        PageFocusFirst(MainForm->Element);
    }
}
