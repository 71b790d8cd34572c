#pragma once

// A key of the window as Qt names it.

#include "TShortCut.h"

#include <QKeySequence>

inline QKeySequence ToKeySequence(TShortCut key)
{
    return QKeySequence(QKeyCombination(key.Alt ? Qt::AltModifier : Qt::NoModifier, Qt::Key(key.Key)));
}
