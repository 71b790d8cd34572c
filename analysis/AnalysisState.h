#pragma once

// The record of the latest analysis: written by AnalyzeText, read by DrawHistogram.

#include "ShortString.h"

#include <array>

struct TAnalysisState
{
    ShortString AnalysisText;  // the text in the ANSI code page, cut to 255 bytes
    int BarStep = 0;           // distance in pixels between two chart columns
    int TextLength = 0;        // bytes in AnalysisText
    int ConsonantCount = 0;
    int VowelCount = 0;
    std::array<int, 27> LetterCounts {};  // 1 = A ... 26 = Z; index 0 is unused
};

// The one analysis of the run; zero until the first press of the button.
extern TAnalysisState AnalysisState;
