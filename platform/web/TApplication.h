#pragma once

// The application object of the page. Run hands over to the browser's event loop, which goes
// on after the program's entry has returned: the object that the entry makes is a handle, and
// Application is one that lives as long as the page. Every handler runs through Dispatch,
// which reports an exception in a modal dialog.

#include "Exceptions.h"
#include "TNotifyEvent.h"
#include "UnicodeString.h"

#include <functional>
#include <memory>
#include <vector>

class TForm;

class TApplication
{
public:
    TApplication(int &argc, char **argv);
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    void Initialize() { }

    template<class T> void CreateForm(T *&reference)
    {
        try {
            reference = new T();
        } catch (...) {
            StartFailed();
        }
        FormCreated(reference);
    }

    // Shows the window; the page lives on in the browser's event loop once the entry returns.
    void Run();

    void HandleException(TObject *sender);
    // The error report: a modal dialog with a stop sign, the text with its full stop and one
    // OK button, captioned Title; the page is inert while it is open, its timers run on.
    void ShowException(const Exception &exception);

    bool MainFormOnTaskBar = false;
    UnicodeString Title;
    TForm *MainForm = nullptr;

private:
    struct PageTag
    {
    };

    explicit TApplication(PageTag);

    // A failure outside every handler: the page shows the reason and stays as it is.
    [[noreturn]] void StartFailed();
    void FormCreated(TForm *form);

    std::vector<std::unique_ptr<TForm>> Forms;
};

extern TApplication *Application;

void Dispatch(const TNotifyEvent &event, TObject *sender);
