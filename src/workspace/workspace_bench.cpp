// The workspace's benchmarks share one binary; this is its main.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
