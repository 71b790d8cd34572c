/*
 * Random numbers come from one shared generator, seeded by the clock or by a given value for a
 * repeatable sequence.
 */
#include "Random.h"
#include "UnicodeString.h"

#include <chrono>
#include <random>
#include <string>

UnicodeString IntToStr(int value)
{
    const std::string digits = std::to_string(value);
    return UnicodeString(digits.begin(), digits.end());
}

namespace {
std::mt19937 &Generator()
{
    static std::mt19937 generator;
    return generator;
}
} // namespace

void Randomize()
{
    Generator().seed(std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void RandSeed(std::uint32_t seed)
{
    Generator().seed(seed);
}

// The range must be at least 1: Random(6) gives 0 to 5.
int Random(int range)
{
    return std::uniform_int_distribution<int>(0, range - 1)(Generator());
}
