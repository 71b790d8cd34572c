#pragma once

// The analysis state that a press leaves for the start sentence, as the chart is drawn from it.

#include "AnalysisState.h"
#include "StartSentence.h"

inline TAnalysisState StartSentenceState()
{
    TAnalysisState state;
    state.BarStep = 20;
    state.LetterCounts = StartSentenceLetterCounts;
    state.VowelCount = StartSentenceVowels;
    state.ConsonantCount = StartSentenceConsonants;
    return state;
}
