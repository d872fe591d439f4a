// Label time against sentence length: the print walk of one finished
// sentence of 100 to 7,000 bytes, by the label printer and by the reference
// that asks the nodes' walking queries field by field (the label printer
// before its sentence index).  Before the benchmarks proper, a table of the
// best of several runs per length and the growth exponent of each (the
// slope of log time over log length from 500 bytes on).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "label_bench.h"
#include "label_fixtures.h"
#include "nivo_tts.h"
#include "test_support.h"

namespace {

using namespace label_fixtures;
using Clock = std::chrono::steady_clock;

const size_t kLengths[] = {100, 250, 500, 1000, 2000, 4000, 7000};

struct Sentences {
    Sentences() {
        Nivo_tts::getAna().load(ETTS_DEMO_DATA);
        const std::vector<std::string> pool = corpusWords(readAll(corpusPath()));
        for (size_t len : kLengths) {
            const std::vector<std::string> tokens = longSentence(pool, len, 0, len);
            trees.emplace_back(new Utterance);
            trees.back()->setTokenLimit(0);  // the whole sentence in one tree, however long
            test_support::addTokens(*trees.back(), tokens);
            bytes.push_back(0);
            for (const std::string& t : tokens) bytes.back() += t.size() + 1;
        }
    }
    std::vector<std::unique_ptr<Utterance>> trees;
    std::vector<size_t> bytes;
};

Sentences& sentences() {
    static Sentences s;
    return s;
}

// One print walk of tree i with the given printer, in seconds.
double walk(Printer& p, size_t i) {
    PrintMan man;
    man.addPrinter(&p);
    const Clock::time_point t0 = Clock::now();
    man.PrintTree(sentences().trees[i].get());
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double best(Printer& p, size_t i, int runs) {
    double b = 1e9;
    for (int r = 0; r < runs; ++r) b = std::min(b, walk(p, i));
    return b;
}

// Least-squares slope of log(time) over log(bytes), from 500 bytes on.
double exponent(const std::vector<double>& t) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int n = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (kLengths[i] < 500) continue;
        const double x = std::log(static_cast<double>(sentences().bytes[i])), y = std::log(t[i]);
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
        ++n;
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

void table() {
    DroppingLab lab;
    ReferenceLab ref;
    std::vector<double> tNew, tOld;
    std::printf("%8s %9s %12s %12s %8s\n", "bytes", "lines", "label ms", "walking ms", "ratio");
    for (size_t i = 0; i < std::size(kLengths); ++i) {
        tNew.push_back(best(lab, i, 20));
        tOld.push_back(best(ref, i, kLengths[i] > 2000 ? 3 : 10));
        std::printf("%8zu %9zu %12.3f %12.3f %8.1f\n", sentences().bytes[i], ref.lines.size(), tNew.back() * 1e3,
                    tOld.back() * 1e3, tOld.back() / tNew.back());
    }
    std::printf("growth exponent: label printer %.2f, walking queries %.2f\n\n", exponent(tNew), exponent(tOld));
    std::fflush(stdout);
}

// Walks of sentence range(0) with a printer of type P: the label printer,
// or the reference built from the walking queries.
template <class P>
void BM_Walk(benchmark::State& state) {
    const size_t i = static_cast<size_t>(state.range(0));
    P printer;
    for (auto _ : state) walk(printer, i);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sentences().bytes[i]));
    state.SetLabel(std::to_string(sentences().bytes[i]) + " bytes");
}
BENCHMARK_TEMPLATE(BM_Walk, DroppingLab)->DenseRange(0, std::size(kLengths) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Walk, ReferenceLab)->DenseRange(0, std::size(kLengths) - 1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return label_bench::run(argc, argv, table);
}
