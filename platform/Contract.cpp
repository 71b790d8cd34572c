// This platform's classes against what the program uses of them (core/Contract.h).

#include "Contract.h"

#include "TApplication.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TTimer.h"

static_assert(Contract::Window<TForm>);
static_assert(Contract::LabelControl<TLabel, TForm>);
static_assert(Contract::ImageControl<TImage, TForm>);
static_assert(Contract::EditControl<TEdit, TForm>);
static_assert(Contract::ButtonControl<TButton, TForm>);
static_assert(Contract::MemoControl<TMemo, TForm>);
static_assert(Contract::TimerComponent<TTimer, TForm>);
static_assert(Contract::ApplicationObject<TApplication, TForm>);
