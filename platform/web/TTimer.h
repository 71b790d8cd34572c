#pragma once

// A timer on the browser's own, ticking every interval milliseconds from its creation.

#include "TNotifyEvent.h"

class TForm;

class TTimer : public TObject
{
public:
    TTimer(TForm *form, unsigned interval);
    ~TTimer() override;
    TTimer(const TTimer &) = delete;
    TTimer &operator=(const TTimer &) = delete;

    TNotifyEvent OnTimer;

    void Tick();

private:
    int Id;
    int Handle = 0;
};
