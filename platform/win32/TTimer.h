#pragma once

// A timer of the form's window: OnTimer runs every Interval milliseconds, from the form's
// message loop or any other on its thread (a message box's), while the timer exists.
// WM_TIMER comes only when no other message waits, so ticks never pile up.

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
    TForm *const Form;
};
