#pragma once

// The application object: start-up, the message loop and the error report. The title is
// derived from the executable's name, the icon is the resource folder ":/MAINICON", and the
// pseudo-random generator is seeded once here. Qt's own texts (context menus, dialog buttons)
// are Czech whatever the locale, as the program's are.

#include "Exceptions.h"
#include "TNotifyEvent.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QTranslator>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QApplication;
class QWidget;
class TForm;

class TApplication
{
public:
    // Starts Qt with the command line. When no window system can be reached, prints the
    // reason and ends the process with exit code 1. An exception that leaves the handling of
    // any event goes to HandleException.
    TApplication(int &argc, char **argv);
    // Uses the QApplication that already runs, as a test program has one.
    TApplication();
    ~TApplication();

    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    // Kept for the program entry's fixed order; the constructor has already done the set-up.
    void Initialize() { }

    // Creates a form of class T. The reference is assigned once the form is built and before
    // OnCreate runs, so the form's handlers reach the form through it from OnCreate on. A form
    // that cannot be built (out of memory, say) is a start-up failure: it is reported and the
    // process ends with exit code 1.
    template<class T> void CreateForm(T *&reference)
    {
        try {
            reference = new T();
        } catch (const std::exception &) {
            StartFailed();
        }
        FormCreated(reference);
    }

    // Shows the main form and handles messages until it is closed; SIGTERM closes it, too.
    void Run();

    // Reports the exception being handled; call it only inside a catch block.
    void HandleException(TObject *sender);
    void ShowException(const Exception &exception);

    // Under Qt every top-level window has a taskbar button of its own: this changes nothing.
    bool MainFormOnTaskBar = false;
    QString Title;
    // Shown by the windows that have no icon of their own: the error report. It is not Qt's
    // application icon, which the window system would be handed, and so decoded, for every
    // new window before the window's own icon, the main window's included.
    QIcon Icon;
    TForm *MainForm = nullptr;

    // When set, receives each error report (text, caption) instead of the message box, so
    // that tests see reports without a dialog.
    std::function<void(const QString &text, const QString &caption)> ReportSink;

    // The executable's name without folder and extension, every character after the first
    // in lower case: "/usr/bin/AnalyzaZnaku" gives "Analyzaznaku".
    static QString TitleFromFileName(const QString &fileName);

private:
    void Start();
    // Reports the exception being handled and ends the process with exit code 1.
    [[noreturn]] void StartFailed();
    void FormCreated(TForm *form);

    std::unique_ptr<QApplication> OwnApplication;
    // Declared after the QApplication it is installed in, so it is removed from it first.
    QTranslator QtTexts;
    std::vector<QPointer<QWidget>> Forms;
};

extern TApplication *Application;

// Runs the handler, if any. An exception that it raises is handed to
// Application->HandleException, and the caller goes on.
void Dispatch(const TNotifyEvent &event, TObject *sender);
