#pragma once

// A timer that runs from its creation until it is destroyed. A tick that falls due while the
// thread is busy comes once, late; missed ticks are not made up.

#include "TNotifyEvent.h"

#include <QTimer>

class TTimer : public QObject, public TObject
{
public:
    TTimer(QObject *owner, int interval);

    TNotifyEvent OnTimer;

private:
    QTimer Timer;
};
