#include "TTimer.h"

#include "ApplicationBase.h"
#include "Elements.h"
#include "Page.h"
#include "TForm.h"

#include <emscripten.h>
#include <memory>

EMSCRIPTEN_KEEPALIVE void TimerTick(int id)
{
    if (auto *timer = dynamic_cast<TTimer *>(Registered(id)))
        timer->Tick();
}

TTimer::TTimer(TForm *form, unsigned interval)
    : Id(Register(this))
{
    form->Adopt(std::unique_ptr<TObject>(this));
    Handle = PageEvery(interval, Id);
}

TTimer::~TTimer()
{
    PageStopTimer(Handle);
    Unregister(Id);
}

void TTimer::Tick()
{
    Dispatch(OnTimer, this);
}
