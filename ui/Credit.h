#pragma once

// The credit line near the bottom of the main window: Timer1 draws one character of it per
// tick, and every pass after the first re-colours it in a new random shade of red. Nothing
// else in the program reads or changes this state.

#include <string_view>

// The line, by position 1..20: blank, copyright sign, blank, the team's name (11 characters),
// comma, blank, the year.
inline constexpr std::u16string_view CreditText = u" © Tým Analýzy, 2026";
static_assert(CreditText.size() == 20);

// The position drawn by the latest tick: 0 at start, then always 1..20.
extern int CreditPos;

// Draws the next character on Form1's own surface, at a place that follows the window's
// current outer size.
void StepCredit();
