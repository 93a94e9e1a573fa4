// Randomised play of the whole game: a seed from the environment or a fresh one, printed so
// that a failing run can be replayed.
//
//   PYATNASHKI_STRESS_SEED=1234 PYATNASHKI_STRESS_STEPS=200000 build/tests/test_stress
//   PYATNASHKI_STRESS_TRACE=1 also prints every step.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "StressPlay.h"

namespace {

// Enough for every kind of step to come up many times in every mode, within seconds.
constexpr int kDefaultSteps = 6000;

std::uint64_t SeedFromEnvironment() {
    if (const char* given = std::getenv("PYATNASHKI_STRESS_SEED"); given != nullptr && *given != '\0') {
        return std::strtoull(given, nullptr, 0);
    }
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) | device();
}

int StepsFromEnvironment() {
    if (const char* given = std::getenv("PYATNASHKI_STRESS_STEPS"); given != nullptr && *given != '\0') {
        return std::max(1, std::atoi(given));
    }
    return kDefaultSteps;
}

class RandomPlay : public StressPlay {};

}  // namespace

TEST_F(RandomPlay, KeepsTheBoardTheClockTheBarAndTheRecordRight) {
    const std::uint64_t seed = SeedFromEnvironment();
    const int steps = StepsFromEnvironment();
    std::printf("[ stress   ] seed %llu, %d steps; replay with PYATNASHKI_STRESS_SEED=%llu PYATNASHKI_STRESS_STEPS=%d\n",
                static_cast<unsigned long long>(seed), steps, static_cast<unsigned long long>(seed), steps);
    std::fflush(stdout);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const char* trace = std::getenv("PYATNASHKI_STRESS_TRACE");
    Play(seed, steps, trace != nullptr && *trace != '\0' ? Trace::EveryStep : Trace::Off);
}
