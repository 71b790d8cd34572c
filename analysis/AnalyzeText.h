#pragma once

// Counts the letters of a text in the ANSI code page: what the four labels show and what the
// chart is drawn from. Only the 26 ASCII letters are letters; A, E, I, O, U and Y are vowels.

#include "AnalysisState.h"
#include "UnicodeString.h"

#include <array>
#include <string>
#include <string_view>

// The text as at most 255 bytes of the code page: cut to 255 UTF-16 units, converted with
// best fit, then cut to 255 bytes. A conversion longer than 511 bytes gives an empty text.
std::string ToSingleByteText(std::u16string_view text, unsigned codePage);

// Rewrites AnalysisState from the text in the run's ANSI code page and returns the texts of
// Label1 to Label4.
std::array<UnicodeString, 4> AnalyzeText(std::u16string_view text);

// The same in the given code page.
std::array<UnicodeString, 4> AnalyzeText(std::u16string_view text, unsigned codePage);

// The chart in words, for assistive tools: the letters that occur with their counts, then the
// totals of vowels and consonants.
UnicodeString ChartDescription(const TAnalysisState &state);
