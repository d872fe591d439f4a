#ifndef ETTS_LABEL_BENCH_H
#define ETTS_LABEL_BENCH_H

// The main of the label benchmarks: their own table first, then the
// benchmarks proper.

#include <benchmark/benchmark.h>

namespace label_bench {

/* run: prints the table, then runs the registered benchmarks as BENCHMARK_MAIN would; the exit status */
inline int run(int argc, char** argv, void (*table)()) {
    table();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace label_bench

#endif
