#pragma once

#include <random>

namespace rurevuru {

// General-purpose (not cryptographic) random numbers for dice and games.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // A uniformly random integer in [0, bound); bound must be positive.
    virtual int nextInt(int bound) = 0;
};

class SystemRandomSource final : public RandomSource
{
public:
    SystemRandomSource();
    int nextInt(int bound) override;

private:
    std::mt19937 m_engine;
};

} // namespace rurevuru
