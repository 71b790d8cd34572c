#pragma once

#include "AnalysisState.h"
