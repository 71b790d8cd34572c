#pragma once

// The main window. A press of Button1 runs the text of Edit1 through AnalyzeText into the
// four labels and has the chart drawn into Image1; a click on a label or on the chart loads
// its explanation into Memo1; Timer1 draws the credit line. Handlers reach the window through
// Form1, as the form resource's handlers do.

#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TTimer.h"

class TForm1 : public TForm
{
public:
    TForm1();

    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
    TLabel *Label3 = nullptr;
    TLabel *Label4 = nullptr;
    TImage *Image1 = nullptr;
    TEdit *Edit1 = nullptr;
    TButton *Button1 = nullptr;
    TMemo *Memo1 = nullptr;
    TTimer *Timer1 = nullptr;

    void FormCreate(TObject *Sender);
    void Button1Click(TObject *Sender);
    void Label1Click(TObject *Sender);
    void Label2Click(TObject *Sender);
    void Label3Click(TObject *Sender);
    void Label4Click(TObject *Sender);
    void Image1Click(TObject *Sender);
    void Timer1Timer(TObject *Sender);
};

// The one main window; Application->CreateForm assigns it before FormCreate runs.
extern TForm1 *Form1;
