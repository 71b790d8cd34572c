#include "TTimer.h"

#include "TApplication.h"

TTimer::TTimer(QObject *owner, int interval)
    : QObject(owner)
{
    connect(&Timer, &QTimer::timeout, this, [this] {
        Dispatch(OnTimer, this);
    });
    Timer.start(interval);
}
