#pragma once

// What the application object of every platform shares: the creation of forms and their
// keeping, the report of an exception that a handler raises, and the dispatch of every handler
// through it. Each platform's TApplication (TApplication.h) derives from it and adds its start,
// its message loop and how it shows a report.

#include "Exceptions.h"
#include "TNotifyEvent.h"

#include <exception>
#include <memory>
#include <vector>

class TForm;

class ApplicationBase
{
public:
    ApplicationBase(const ApplicationBase &) = delete;
    ApplicationBase &operator=(const ApplicationBase &) = delete;

    // Kept for the program entry's fixed order; the constructor has already done the set-up.
    void Initialize() { }

    // Creates a form of class T; the first is the main form. The reference is assigned once the
    // form is built and before OnCreate runs, so the form's handlers reach the form through it
    // from OnCreate on. A form that cannot be built (out of memory, say) is a start-up failure:
    // it is reported and the process ends with exit code 1.
    template<class T> void CreateForm(T *&reference)
    {
        try {
            reference = new T();
        } catch (const std::exception &) {
            StartFailed();
        }
        Keep(reference);
        if (!MainForm)
            MainForm = reference;
        reference->AfterConstruction();
    }

    // Shows the main form and hands over to the platform's loop of messages or events.
    virtual void Run() = 0;

    // Reports the exception being handled, as ExceptionBeingHandled gives it; call it only
    // inside a catch block.
    void HandleException(TObject *sender);
    // The error report: ReportText of the message, in a modal box captioned with the title.
    virtual void ShowException(const Exception &exception) = 0;

    // The main form has a taskbar button of its own, or no taskbar is there: this changes
    // nothing.
    bool MainFormOnTaskBar = false;
    TForm *MainForm = nullptr;

protected:
    // The object made last is the one that Dispatch reports to, while it lives.
    ApplicationBase();
    virtual ~ApplicationBase();

    // Reports the exception being handled where a report can still go and ends the process
    // with exit code 1; nothing of the half-built window runs on.
    [[noreturn]] virtual void StartFailed() = 0;

    // Takes a new form into the application's keeping: it is the application's, destroyed with
    // it or by DestroyForms. A platform whose forms may be destroyed by others keeps them its own
    // way.
    virtual void Keep(TObject *form) { Forms.emplace_back(form); }

    // Destroys the forms in the application's keeping.
    void DestroyForms() { Forms.clear(); }

    // What the platform does once a handler is done, whether it ended or raised.
    virtual void HandlerDone() { }

private:
    friend void Dispatch(const TNotifyEvent &event, TObject *sender);
    static inline ApplicationBase *Running = nullptr;

    std::vector<std::unique_ptr<TObject>> Forms;
};

// Runs the handler, if any. An exception that it raises (the program's, std::bad_alloc as "Out
// of memory", any other std::exception) is handed to HandleException, and the caller goes on;
// without an application object it goes on to the caller.
void Dispatch(const TNotifyEvent &event, TObject *sender);
