#include "TMemoStrings.h"

#include "TForm.h"
#include "TMemo.h"
#include "TextFile.h"

using namespace Qt::StringLiterals;

namespace {

// As much of a loaded text as a screen reader is handed to read out at once; the rest is
// read in the memo itself.
constexpr qsizetype MaxAnnouncedLength = 4096;

} // namespace

// The new text appears away from the focus, which stays where it is, so a screen reader is
// told to read it out.
void TMemoStrings::LoadFromFile(QStringView fileName)
{
    const QString text = LoadTextFile(fileName.toString());
    Memo.SetText(text);
    if (auto *form = dynamic_cast<TForm *>(Memo.window())) {
        QString announced = text.left(MaxAnnouncedLength);
        form->Announce(announced.replace(u"\r\n"_s, u"\n"_s));
    }
}
