#pragma once

// The application object of the page. Run hands over to the browser's event loop, which goes
// on after the program's entry has returned: the object that the entry makes is a handle, and
// Application is one that lives as long as the page. Every handler runs through Dispatch,
// which reports an exception in a modal dialog.

#include "ApplicationBase.h"
#include "UnicodeString.h"

class TApplication : public ApplicationBase
{
public:
    TApplication(int &argc, char **argv);

    // The page lives on in the browser's event loop once the entry returns.
    void Run() override;
    // A modal dialog with a stop sign, the text with its full stop and one OK button, captioned
    // Title; the page is inert while it is open, its timers run on.
    void ShowException(const Exception &exception) override;

    // What the desktop derives from the program file's name, AnalyzaZnaku.exe.
    const UnicodeString Title = u"Analyzaznaku";

private:
    struct PageTag
    {
    };

    explicit TApplication(PageTag);

    // A failure outside every handler: the page shows the reason and stays as it is.
    [[noreturn]] void StartFailed() override;
    // The areas that the handler drew on are copied to the page.
    void HandlerDone() override;
};

extern TApplication *Application;
