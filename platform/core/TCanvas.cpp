#include "TCanvas.h"
