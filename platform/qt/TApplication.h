#pragma once

// The application object: start-up, the message loop and the error report. The title is
// derived from the executable's name, the icon is the resource folder ":/MAINICON", and the
// pseudo-random generator is seeded once here. Qt's own texts (context menus, dialog buttons)
// are Czech whatever the locale, as the program's are.

#include "ApplicationBase.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QTranslator>

#include <functional>
#include <memory>
#include <vector>

class QApplication;
class QWidget;

class TApplication : public ApplicationBase
{
public:
    // Starts Qt with the command line. When no window system can be reached, prints the
    // reason and ends the process with exit code 1. An exception that leaves the handling of
    // any event goes to HandleException.
    TApplication(int &argc, char **argv);
    // Uses the QApplication that already runs, as a test program has one.
    TApplication();
    ~TApplication() override;

    // Handles messages until the main form is closed; SIGTERM closes it, too.
    void Run() override;

    void ShowException(const Exception &exception) override;

    QString Title;
    // Shown by the windows that have no icon of their own: the error report. It is not Qt's
    // application icon, which the window system would be handed, and so decoded, for every
    // new window before the window's own icon, the main window's included.
    QIcon Icon;

    // When set, receives each error report (text, caption) instead of the message box, so
    // that tests see reports without a dialog.
    std::function<void(const QString &text, const QString &caption)> ReportSink;

    // The executable's name without folder and extension, every character after the first
    // in lower case: "/usr/bin/AnalyzaZnaku" gives "Analyzaznaku".
    static QString TitleFromFileName(const QString &fileName);

private:
    void Start();
    [[noreturn]] void StartFailed() override;
    // The forms are widgets that others may destroy (a test destroys its window): kept by
    // guarded pointers, so that one destroyed already is passed over.
    void Keep(TObject *form) override;

    std::unique_ptr<QApplication> OwnApplication;
    // Declared after the QApplication it is installed in, so it is removed from it first.
    QTranslator QtTexts;
    std::vector<QPointer<QWidget>> Forms;
};

extern TApplication *Application;
