// The program's window with Qt's own QPlainTextEdit in place of Memo1, set up as Memo1 is (the
// same place, font, wrapping, no scroll bars, Tab leaving it) and holding the text that Memo1
// shows after Alt+1, with the focus: what a screen reader says in it is what it must say in
// Memo1. Run in the texts folder, as the program is.

#include "TApplication.h"
#include "TForm1.h"

#include <QPlainTextEdit>

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    TMemo *memo = Form1->Memo1;
    memo->Lines->LoadFromFile(u"t13_Lab1.txt");
    auto *stock = new QPlainTextEdit(Form1);
    stock->setGeometry(memo->geometry());
    stock->setFont(memo->font());
    stock->setTabChangesFocus(true);
    stock->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stock->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stock->setAccessibleName(memo->accessibleName());
    stock->setPlainText(memo->PlainText());
    memo->hide();
    stock->setFocus();
    Application->Run();
    return 0;
}
