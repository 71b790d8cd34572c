#pragma once

// The application object: start-up, the message loop and the error report. The title is
// derived from the executable's name, and the pseudo-random generator is seeded once here.

#include "Exceptions.h"
#include "TNotifyEvent.h"
#include "UnicodeString.h"

#include <functional>
#include <memory>
#include <vector>

class TForm;
struct HWND__;

class TApplication
{
public:
    TApplication(int &argc, char **argv);
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    // Kept for the program entry's fixed order; the constructor has already done the set-up.
    void Initialize() { }

    // Creates a form of class T. The reference is assigned once the form is built and before
    // OnCreate runs. A form that cannot be built is a start-up failure: it is reported and
    // the process ends with exit code 1.
    template<class T> void CreateForm(T *&reference)
    {
        try {
            reference = new T();
        } catch (const std::exception &) {
            StartFailed();
        }
        FormCreated(reference);
    }

    // Shows the main form and handles messages until it is closed.
    void Run();

    // Reports the exception being handled; call it only inside a catch block.
    void HandleException(TObject *sender);
    void ShowException(const Exception &exception);

    // The main form's own taskbar button is the system's default for a top-level window
    // without an owner, so this changes nothing.
    bool MainFormOnTaskBar = false;
    UnicodeString Title;
    TForm *MainForm = nullptr;

    // When set, receives each error report (text, caption) instead of the message box, so
    // that tests see reports without a dialog.
    std::function<void(const UnicodeString &text, const UnicodeString &caption)> ReportSink;

    // The executable's name without folder and extension, every character after the first
    // in lower case: "C:\Program Files\AnalyzaZnaku.exe" gives "Analyzaznaku".
    static UnicodeString TitleFromFileName(const UnicodeString &fileName);

private:
    [[noreturn]] void StartFailed();
    void FormCreated(TForm *form);

    // The owner of error reports while no window of the program is active; never shown.
    HWND__ *Window = nullptr;
    std::vector<std::unique_ptr<TForm>> Forms;
};

extern TApplication *Application;

// Runs the handler, if any. An exception that it raises is handed to
// Application->HandleException, and the caller goes on.
void Dispatch(const TNotifyEvent &event, TObject *sender);
