#include "TMemoStrings.h"

#include "TMemo.h"
#include "TextFile.h"

void TMemoStrings::LoadFromFile(QStringView fileName)
{
    Memo.SetText(LoadTextFile(fileName.toString()));
}
