#pragma once

// The application object: start-up, the message loop and the error report. The title is
// derived from the executable's name, and the pseudo-random generator is seeded once here.

#include "ApplicationBase.h"
#include "UnicodeString.h"

#include <functional>

struct HWND__;

class TApplication : public ApplicationBase
{
public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    // Handles messages until the main form is closed.
    void Run() override;
    void ShowException(const Exception &exception) override;
    UnicodeString Title;

    // When set, receives each error report (text, caption) instead of the message box, so
    // that tests see reports without a dialog.
    std::function<void(const UnicodeString &text, const UnicodeString &caption)> ReportSink;

    // The executable's name without folder and extension, every character after the first
    // in lower case: "C:\Program Files\AnalyzaZnaku.exe" gives "Analyzaznaku".
    static UnicodeString TitleFromFileName(const UnicodeString &fileName);

private:
    [[noreturn]] void StartFailed() override;

    // The owner of error reports while no window of the program is active; never shown.
    HWND__ *Window = nullptr;
};

extern TApplication *Application;
