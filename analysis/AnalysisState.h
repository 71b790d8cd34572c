#pragma once

// The record of the latest analysis: written by AnalyzeText, read by DrawHistogram.

#include "ShortString.h"

#include <array>

struct TAnalysisState
{
    // The text in the ANSI code page, cut to 255 bytes.
    ShortString AnalysisText;
    // Distance in pixels between two chart columns. AnalyzeText sets it, although only
    // DrawHistogram reads it: the field and who sets it are the program's own rule.
    int BarStep = 0;
    // Bytes in AnalysisText.
    int TextLength = 0;
    int ConsonantCount = 0;
    int VowelCount = 0;
    // 1 = A ... 26 = Z; index 0 is unused.
    std::array<int, 27> LetterCounts {};
};

// The one analysis of the run; zero until the first press of the button.
extern TAnalysisState AnalysisState;
