#include "AnalyzeText.h"

TAnalysisState AnalysisState;
