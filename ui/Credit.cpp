#include "Credit.h"

#include "Random.h"
#include "TForm1.h"

int CreditPos = 0;

namespace {

// Every character stands on its own cell of a fixed pitch, whatever its glyph's width; the
// line starts left of the window's middle and stands above its bottom edge.
constexpr int CreditPitch = 13;
constexpr int CreditLeftOfMiddle = 150;
constexpr int CreditAboveBottom = 45;

} // namespace

void StepCredit()
{
    TCanvas &canvas = *Form1->Canvas;
    canvas.Font.Name = u"Courier New";
    ++CreditPos;
    // A pass ends after the last character; the next one is drawn in a new shade. The first
    // pass keeps the font's own colour.
    if (CreditPos > int(CreditText.size())) {
        CreditPos = 1;
        canvas.Font.Color = ColorFromRGB(Random(256), 0, 0);
    }
    // Half the outer width, rounded down when the width is odd.
    const int x = Form1->Width() / 2 - CreditLeftOfMiddle + CreditPitch * CreditPos;
    const int y = Form1->Height() - CreditAboveBottom;
    canvas.TextOut(x, y, UnicodeString(1, CreditText[CreditPos - 1]));
}
