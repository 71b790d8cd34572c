// The program entry: the application object, the one window, the message loop.

#include "TApplication.h"
#include "TForm1.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    // Docks pair the window with the installed desktop entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(APP_ID));
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
