#include "TMemoStrings.h"

#include "AnnouncedText.h"
#include "QtString.h"
#include "TForm.h"
#include "TMemo.h"
#include "TextFile.h"

// The new text appears away from the focus, which stays where it is, so a screen reader is
// told to read it out.
void TMemoStrings::LoadFromFile(QStringView fileName)
{
    const QString text = LoadTextFile(fileName.toString());
    Memo.SetText(text);
    if (auto *form = dynamic_cast<TForm *>(Memo.window()))
        form->Announce(ToQString(AnnouncedText(ToStringView(text))));
}
