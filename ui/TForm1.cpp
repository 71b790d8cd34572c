#include "TForm1.h"

#include "AnalyzeText.h"
#include "Credit.h"
#include "DrawHistogram.h"

TForm1 *Form1 = nullptr;

namespace {

// The hint for assistive tools on the key that shows a control's explanation, Alt+1 to Alt+5.
UnicodeString ExplanationKey(int digit)
{
    return u"Alt+" + IntToStr(digit) + u" zobrazí vysvětlení.";
}

// A key of the window for a control's explanation.
TShortCut AltKey(int digit)
{
    return { char16_t(u'0' + digit), true };
}

} // namespace

// The form resource: first the window's own settings, which the controls take on (font,
// colour), then each control's left, top, width and height in client pixels at 96 pixels per
// inch, and its text, in the order of creation. The controls that take the focus are
// created in their tab order: Edit1, Button1, Memo1.
TForm1::TForm1()
{
    SetClientSize(792, 566);
    SetCaption(u"Analýza znaků");
    SetColor(clBtnFace);
    SetFont(u"Tahoma", 11);
    LoadIcon(u"TForm1");

    Label1 = new TLabel(this, 256, 52, 31, 13, u"Label1");
    Label2 = new TLabel(this, 376, 52, 31, 13, u"Label2");
    Label3 = new TLabel(this, 504, 52, 31, 13, u"Label3");
    Label4 = new TLabel(this, 616, 52, 31, 13, u"Label4");
    Image1 = new TImage(this, 40, 80, 713, 217);
    Edit1 = new TEdit(
        this, 40, 8, 713, 21, u"Tento text slouzi k analyze znaku v textovem retezci bez ceske diakritiky");
    Button1 = new TButton(this, 40, 35, 169, 30, u"Button1");
    Memo1 = new TMemo(this, 40, 312, 713, 246, u"Memo1");
    Timer1 = new TTimer(this, 100);

    // Names for assistive tools where no text of the control's own says what it is for. The
    // button and the labels are named by their captions.
    Edit1->SetAccessibleName(u"Text k analýze");
    Image1->SetAccessibleName(u"Graf četnosti písmen");
    Memo1->SetAccessibleName(u"Zadání a vysvětlení");
    // The credit line, which is drawn a character at a time, is read whole as the window's
    // description, so that a screen reader neither misses it nor follows every tick.
    SetAccessibleDescription(CreditText.substr(CreditText.find_first_not_of(u' ')));

    // Keys of the window for the explanations, which otherwise only the mouse reaches. Each
    // does what a click on its control does; a hidden label's key does nothing, as the label
    // takes no click. They leave the tab order and the focus as they are.
    Label1->SetShortCut(AltKey(1));
    Label2->SetShortCut(AltKey(2));
    Label3->SetShortCut(AltKey(3));
    Label4->SetShortCut(AltKey(4));
    Image1->SetShortCut(AltKey(5));
    Label1->SetAccessibleDescription(ExplanationKey(1));
    Label2->SetAccessibleDescription(ExplanationKey(2));
    Label3->SetAccessibleDescription(ExplanationKey(3));
    Label4->SetAccessibleDescription(ExplanationKey(4));
    Image1->SetDescription(ExplanationKey(5));

    OnCreate = Handler(this, &TForm1::FormCreate);
    Button1->OnClick = Handler(this, &TForm1::Button1Click);
    Label1->OnClick = Handler(this, &TForm1::Label1Click);
    Label2->OnClick = Handler(this, &TForm1::Label2Click);
    Label3->OnClick = Handler(this, &TForm1::Label3Click);
    Label4->OnClick = Handler(this, &TForm1::Label4Click);
    Image1->OnClick = Handler(this, &TForm1::Image1Click);
    Timer1->OnTimer = Handler(this, &TForm1::Timer1Timer);
}

void TForm1::FormCreate(TObject * /*Sender*/)
{
    Form1->Label1->SetVisible(false);
    Form1->Label2->SetVisible(false);
    Form1->Label3->SetVisible(false);
    Form1->Label4->SetVisible(false);
    Form1->SetWidth(800);
    Form1->SetHeight(600);
    Form1->Button1->SetCaption(u"Spuštění analýzy");
    Form1->Memo1->Lines->LoadFromFile(u"t13_zadani.txt");
}

// The chart is cleared before the analysis and drawn in two parts around the label texts; the
// order is the program's own rule and stays as it is. Nothing repaints before the handler
// returns, so the order shows only when a step fails: what was done before it stays done.
void TForm1::Button1Click(TObject * /*Sender*/)
{
    TImage *image = Form1->Image1;
    Form1->Label1->SetVisible(true);
    Form1->Label2->SetVisible(true);
    Form1->Label3->SetVisible(true);
    Form1->Label4->SetVisible(true);
    image->Canvas->Rectangle(0, 0, image->Width(), image->Height());
    const std::array<UnicodeString, 4> captions = AnalyzeText(Form1->Edit1->Text());
    Form1->Label1->SetCaption(captions[0]);
    DrawLetterColumns(AnalysisState, *image->Canvas, image->Width(), image->Height());
    Form1->Label2->SetCaption(captions[1]);
    Form1->Label3->SetCaption(captions[2]);
    Form1->Label4->SetCaption(captions[3]);
    DrawTotalColumns(AnalysisState, *image->Canvas, image->Width(), image->Height());
    image->SetDescription(ChartDescription(AnalysisState) + u' ' + ExplanationKey(5));
    // The counts appear away from the focus, which stays on the button.
    Form1->Announce(captions[0] + u". " + captions[1] + u". " + captions[2] + u". " + captions[3] + u'.');
}

void TForm1::Label1Click(TObject * /*Sender*/)
{
    Form1->Memo1->Lines->LoadFromFile(u"t13_Lab1.txt");
}

void TForm1::Label2Click(TObject * /*Sender*/)
{
    Form1->Memo1->Lines->LoadFromFile(u"t13_Lab2.txt");
}

void TForm1::Label3Click(TObject * /*Sender*/)
{
    Form1->Memo1->Lines->LoadFromFile(u"t13_Lab3.txt");
}

void TForm1::Label4Click(TObject * /*Sender*/)
{
    Form1->Memo1->Lines->LoadFromFile(u"t13_Lab4.txt");
}

void TForm1::Image1Click(TObject * /*Sender*/)
{
    Form1->Memo1->Lines->LoadFromFile(u"t13_Img1.txt");
}

void TForm1::Timer1Timer(TObject * /*Sender*/)
{
    StepCredit();
}
