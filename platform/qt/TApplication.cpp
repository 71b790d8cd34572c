#include "TApplication.h"

#include "FontFace.h"
#include "IconGroup.h"
#include "QtString.h"
#include "Random.h"
#include "TCanvas.h"
#include "TForm.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fontconfig/fontconfig.h>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

TApplication *Application = nullptr;

namespace {

// Qt ends the process with abort() when no platform plugin can start (no display, for
// instance). While Qt starts, its fatal message is the reason: print it and end cleanly.
QtMessageHandler PreviousHandler = nullptr;

void StartupMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        PreviousHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    std::fflush(stderr);
    // The half-built QApplication must not be destroyed, so no exit handlers run.
    std::_Exit(1);
}

// Qt's event loop lets no exception through. One that leaves the handling of an event outside
// the program's handlers (a std::bad_alloc in Qt's own code, for instance) goes to the error
// report like a handler's, and the program goes on with its next message.
class ReportingApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &) {
            if (!Application)
                throw;
            try {
                Application->HandleException(dynamic_cast<TObject *>(receiver));
            } catch (const std::exception &exception) {
                // Not even the report could be had: say so where a report can still go.
                std::fprintf(stderr, "%s\n", exception.what());
            }
            return false;
        }
    }
};

std::unique_ptr<QApplication> StartQt(int &argc, char **argv)
{
    // Qt reads fontconfig's configuration, some hundred XML files and about a tenth of the
    // time to the first painted window, only when the first text is measured, after it has
    // connected to the window system. Read on a second thread while Qt connects, it is ready
    // by then, and Qt's own call returns at once. The thread runs only where a processor
    // would otherwise be idle, so that it takes no time from Qt's start or the X server; once
    // the start waits for it, it runs as any other thread, so that a busy machine cannot
    // starve it.
    std::jthread fontConfiguration(FcInit);
    const sched_param priority {};
    pthread_setschedparam(fontConfiguration.native_handle(), SCHED_IDLE, &priority);
    PreviousHandler = qInstallMessageHandler(StartupMessageHandler);
    std::unique_ptr<QApplication> application = std::make_unique<ReportingApplication>(argc, argv);
    qInstallMessageHandler(PreviousHandler);
    pthread_setschedparam(fontConfiguration.native_handle(), SCHED_OTHER, &priority);
    fontConfiguration.join();
    return application;
}

// A session that ends asks its programs to end with SIGTERM. The handler only writes a byte to
// a socket; the message loop reads it and closes the window, as its close button does, so the
// program ends normally, with exit code 0. A second SIGTERM ends the program at once.
int TermSocket[2] = { -1, -1 };

void OnTerm(int /*signal*/)
{
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(TermSocket[1], &byte, 1);
}

void CloseOnTerm(QWidget *window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, TermSocket) != 0)
        return;
    auto *notifier = new QSocketNotifier(TermSocket[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(TermSocket[0], &byte, 1);
        window->close();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(SIGTERM, &action, nullptr);
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : OwnApplication(StartQt(argc, argv))
{
    // Docks pair the window with the installed desktop entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(APP_ID));
    Start();
}

TApplication::TApplication()
{
    Start();
}

void TApplication::Start()
{
    Application = this;
    Title = TitleFromFileName(QCoreApplication::applicationFilePath());
    // The default font is the dialog font, as on the other platform. Qt's own default face
    // would otherwise be loaded as well, for the texts a control lays out before it takes
    // its window's font.
    const TFont dialogFont;
    QApplication::setFont(FontFace(ToQString(dialogFont.Name), -dialogFont.Height));
    Icon = IconGroup(u":/MAINICON"_s);
    // Without Qt's Czech translations installed, Qt's texts stay English.
    if (QtTexts.load(u"qtbase_cs"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&QtTexts);
    Randomize();
}

TApplication::~TApplication()
{
    for (const QPointer<QWidget> &form : Forms)
        delete form.data();
    Application = nullptr;
}

QString TApplication::TitleFromFileName(const QString &fileName)
{
    QString title = fileName.mid(fileName.lastIndexOf(u'/') + 1);
    if (const qsizetype dot = title.indexOf(u'.'); dot >= 0)
        title.truncate(dot);
    return title.left(1) + title.mid(1).toLower();
}

void TApplication::Keep(TObject *form)
{
    Forms.emplace_back(static_cast<TForm *>(form));
}

void TApplication::Run()
{
    if (MainForm) {
        CloseOnTerm(MainForm);
        MainForm->show();
    }
    QApplication::exec();
}

void TApplication::StartFailed()
{
    HandleException(nullptr);
    std::fflush(nullptr);
    // Nothing of the half-built window may run on: no exit handlers, no destructors.
    std::_Exit(1);
}

void TApplication::ShowException(const Exception &exception)
{
    const QString text = ToQString(ReportText(exception.Message));
    if (ReportSink) {
        ReportSink(text, Title);
        return;
    }
    QMessageBox box(QMessageBox::Critical, Title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowIcon(Icon);
    box.exec();
}
