#include "TMemoStrings.h"

#include "AnnouncedText.h"
#include "QtString.h"
#include "TForm.h"
#include "TMemo.h"
#include "TextFile.h"

void TMemoStrings::LoadFromFile(const UnicodeString &fileName)
{
    const QString text = LoadTextFile(ToQString(fileName));
    ShowLoadedText(Memo, dynamic_cast<TForm *>(Memo.window()), text, ToStringView(text));
}
