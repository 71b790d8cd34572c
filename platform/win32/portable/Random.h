/*
 * Seeds and draws random integers; Random needs a range above zero.
 */
#pragma once
#include <cstdint>
void Randomize();
void RandSeed(std::uint32_t seed);
int Random(int range);
