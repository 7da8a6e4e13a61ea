#pragma once
// A brief run of the benchmarks (`scripts/bench --brief`, which `scripts/test` and so CI run):
// every benchmark once, to show that it still builds and runs; its figures mean nothing. A
// benchmark that fixes its number of iterations takes it from here.

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace benchsupport {

/// `iterations`, or 1 in a brief run (QB_BENCH_BRIEF set).
inline benchmark::IterationCount iterations(benchmark::IterationCount iterations) {
    return std::getenv("QB_BENCH_BRIEF") != nullptr ? 1 : iterations;
}

}  // namespace benchsupport
