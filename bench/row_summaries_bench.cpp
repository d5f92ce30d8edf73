// What the workers do for a long list after sign-in: the character list's row summary and
// the NPC register's, made from each of 1,000 sheets, per row. sheet:0 is the default sheet
// as the program writes a new character (the start-up benchmark's store), sheet:1 about 4 KB
// with 20 changelog entries.
//
//   build-rel/bench/bench_row_summaries --benchmark_repetitions=5

#include "bench_sheets.h"
#include "data/sheet/sheet_data.h"
#include "data/store/models.h"
#include "features/characters/list/character_row_summary.h"
#include "features/npcs/npc_row_summaries.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <vector>

using namespace rurevuru;

namespace {

constexpr int kRows = 1000;

std::vector<Character> characters(bool fourKilobytes)
{
    std::vector<Character> list;
    for (int i = 0; i < kRows; ++i) {
        Character character;
        character.uuid = QString::number(i);
        character.name = QStringLiteral("Hero %1").arg(i);
        character.sheetJson =
            fourKilobytes ? SheetData(bench::fourKilobyteSheet(i)).encode() : SheetData().encode();
        list.push_back(std::move(character));
    }
    return list;
}

void BM_CharacterRowSummary(benchmark::State& state)
{
    const std::vector<Character> list = characters(state.range(0) == 1);
    for (auto _ : state) {
        for (const Character& character : list)
            benchmark::DoNotOptimize(CharacterRowSummary::of(character));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SheetNpcSummary(benchmark::State& state)
{
    const std::vector<Character> list = characters(state.range(0) == 1);
    for (auto _ : state) {
        for (const Character& character : list)
            benchmark::DoNotOptimize(SheetNpcSummary::of(character));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_CharacterRowSummary)->Arg(0)->Arg(1)->ArgNames({"sheet"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetNpcSummary)->Arg(0)->Arg(1)->ArgNames({"sheet"})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
