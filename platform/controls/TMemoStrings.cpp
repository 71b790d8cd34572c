#include "TMemoStrings.h"

#include "TMemo.h"
#include "TextFile.h"

void TMemoStrings::LoadFromFile(const QString &fileName)
{
    Memo.SetText(LoadTextFile(fileName));
}
