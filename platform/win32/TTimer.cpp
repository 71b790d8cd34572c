#include "TTimer.h"

#include "Exceptions.h"
#include "TApplication.h"
#include "TForm.h"
#include "Win32.h"

#include <memory>

// The timer's identifier is its own address, which WM_TIMER hands back to the form.
TTimer::TTimer(TForm *form, unsigned interval)
    : Form(form)
{
    if (!SetTimer(form->Handle(), reinterpret_cast<UINT_PTR>(this), interval, nullptr))
        throw EOutOfMemory();
    form->Adopt(std::unique_ptr<TObject>(this));
}

TTimer::~TTimer()
{
    KillTimer(Form->Handle(), reinterpret_cast<UINT_PTR>(this));
}

void TTimer::Tick()
{
    Dispatch(OnTimer, this);
}
