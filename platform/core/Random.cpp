#include "Random.h"

#include <QRandomGenerator>

#include <chrono>

namespace {

QRandomGenerator &Generator()
{
    static QRandomGenerator generator;
    return generator;
}

} // namespace

void Randomize()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    Generator().seed(static_cast<quint32>(ticks ^ (ticks >> 32)));
}

void RandSeed(quint32 seed)
{
    Generator().seed(seed);
}

int Random(int range)
{
    return Generator().bounded(range);
}
