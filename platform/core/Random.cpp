#include "Random.h"

#include <chrono>
#include <random>

namespace {

std::mt19937 &Generator()
{
    static std::mt19937 generator;
    return generator;
}

} // namespace

void Randomize()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    Generator().seed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

void RandSeed(std::uint32_t seed)
{
    Generator().seed(seed);
}

int Random(int range)
{
    return std::uniform_int_distribution<int>(0, range - 1)(Generator());
}
