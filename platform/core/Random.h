#pragma once

// The run's pseudo-random generator. The application object seeds it once at start-up from
// a clock, so each run gives another sequence; the program only draws from it.

#include <cstdint>

// Seeds the generator from the high-resolution clock.
void Randomize();

// Seeds the generator with a fixed value, so that tests can predict the sequence.
void RandSeed(std::uint32_t seed);

// An integer in 0 .. range - 1, each value equally likely.
int Random(int range);
