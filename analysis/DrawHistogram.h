#pragma once

// The column chart of an analysis: a red column for each letter A to Z with the letter under
// it, a black baseline across the image, and white columns for the totals of vowels ("sam")
// and consonants ("sou"). The chart is not scaled: columns taller than the room above the
// baseline run out of the top edge. It draws over what is there, so the caller clears the
// image first, and leaves the brush white.

#include "AnalysisState.h"
#include "TCanvas.h"

// The letter columns with their letters, then the baseline.
void DrawLetterColumns(const TAnalysisState &state, TCanvas &canvas, int width, int height);

// The texts under the two total columns, then the columns.
void DrawTotalColumns(const TAnalysisState &state, TCanvas &canvas, int width, int height);

// The whole chart. The window draws the two parts on either side of setting its labels.
void DrawHistogram(const TAnalysisState &state, TCanvas &canvas, int width, int height);
