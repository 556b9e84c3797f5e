// The kit's wrapping label laying out one long text, over the offscreen platform: one word
// without spaces and words with spaces, at 10 K, 100 K and 1 M characters, wrapped at
// 300 pixels (the lines of a notice or an alert). Goal: time linear in the length (one
// layout of the whole word took 5 s at 160 K characters and did not end at 1 M).

#include <benchmark/benchmark.h>

#include <QString>

#include "app/kit/text/WrappedTextLayout.hpp"
#include "app/kit/text/WrappingLabel.hpp"

// Named after the file, so the smoke build's joint program compiles the benchmarks in one batch.
namespace wrapping_label_bench {
namespace {

using namespace dovede;

QString text(std::int64_t length, bool spaced) {
    if (!spaced) return QString(static_cast<qsizetype>(length), QLatin1Char('x'));
    const QString piece = QStringLiteral("lorem ipsum dolor sit amet ");
    QString made;
    made.reserve(static_cast<qsizetype>(length) + piece.size());
    while (made.size() < length) made += piece;
    made.truncate(static_cast<qsizetype>(length));
    return made;
}

constexpr int width = 300;

// The label asked for its height at a width, as a layout pass asks it: all the lines laid out.
void layOut(benchmark::State& state, bool spaced) {
    const QString shown = text(state.range(0), spaced);
    for (auto _ : state) {
        app::WrappingLabel label(shown);
        label.setWordWrap(true);
        benchmark::DoNotOptimize(label.heightForWidth(width));
    }
    const app::WrappingLabel measured(shown);
    const qint64 work = app::WrappedTextLayout::layOut(shown, measured.font(), width, 0).work;
    state.counters["work_per_character"] = static_cast<double>(work) / static_cast<double>(shown.size());
    state.SetComplexityN(state.range(0));
}

void BM_WrappingLabelOneWord(benchmark::State& state) { layOut(state, false); }
void BM_WrappingLabelWords(benchmark::State& state) { layOut(state, true); }

BENCHMARK(BM_WrappingLabelOneWord)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_WrappingLabelWords)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace wrapping_label_bench
