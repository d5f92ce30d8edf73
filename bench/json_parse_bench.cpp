// Parse time per MiB of the documents the program reads from outside, in four shapes, at
// 1, 4 and 16 MiB (bytes_per_second: its inverse is the time per MiB): a linear parse
// keeps the time per MiB of each shape within 2x across the sizes. The "library" cases read the same texts
// with the parser's own builder, which finds each member by walking its object's members (the wide ones only
// at 1 MiB: they take seconds there). The largest sheet the program writes is measured once and printed, with
// the limits of a document from outside beside it.
#include "data/json/json_input.h"
#include "data/sheet/sheet_data.h"
#include "reference_account.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <malloc.h>

namespace {

using rurevuru::Json;
namespace json = rurevuru::json;

constexpr std::size_t kMiB = 1024 * 1024;

// Whole sheets of the reference account, as a pull lists them.
std::string plain(std::size_t bytes)
{
    std::string text = "[";
    for (int i = 0; text.size() < bytes; ++i) {
        if (i > 0)
            text += ',';
        json::dumpCompactInto(
            Json{{"uuid", rurevuru::bench::id("cccccccc", i)}, {"sheet_json", rurevuru::bench::sheet(i)}},
            text);
    }
    return text + "]";
}

// One object of many members.
std::string wide(std::size_t bytes)
{
    std::string text = "{";
    for (int i = 0; text.size() < bytes; ++i)
        text += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":" + std::to_string(i % 100);
    return text + "}";
}

// Lists of objects nested as deep as a document may be, side by side.
std::string deep(std::size_t bytes)
{
    std::string one;
    for (int level = 0; level < json::maxNesting - 2; ++level)
        one += level % 2 == 0 ? "[" : "{\"a\":";
    one += '0';
    for (int level = json::maxNesting - 3; level >= 0; --level)
        one += level % 2 == 0 ? "]" : "}";
    std::string text = "[";
    while (text.size() < bytes)
        text += (text.size() > 1 ? "," : "") + one;
    return text + "]";
}

// Tiny values, as close together as JSON allows.
std::string dense(std::size_t bytes)
{
    std::string text = "[";
    while (text.size() < bytes)
        text += "0,[],{},";
    return text + "0]";
}

const std::string& textOf(const std::function<std::string(std::size_t)>& shape, int shapeIndex,
                          std::size_t mib)
{
    static std::map<std::pair<int, std::size_t>, std::string> made;
    std::string& text = made[{shapeIndex, mib}];
    if (text.empty())
        text = shape(mib * kMiB);
    return text;
}

const std::function<std::string(std::size_t)> kShapes[] = {plain, wide, deep, dense};
const char* const kShapeNames[] = {"plain", "wide", "deep", "dense"};

void BM_Parse(benchmark::State& state)
{
    const int shape = int(state.range(0));
    const std::string& text = textOf(kShapes[shape], shape, std::size_t(state.range(1)));
    for (auto _ : state) {
        Json value = json::parse(std::string_view(text));
        benchmark::DoNotOptimize(value);
    }
    state.SetLabel(kShapeNames[shape]);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void BM_ParseLibrary(benchmark::State& state)
{
    const int shape = int(state.range(0));
    const std::string& text = textOf(kShapes[shape], shape, std::size_t(state.range(1)));
    for (auto _ : state) {
        Json value = Json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetLabel(kShapeNames[shape]);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

// The largest sheet the program writes: every section filled as far as a player would
// ever take it.
Json largestSheet()
{
    Json sheet = rurevuru::SheetData::defaults();
    Json& classes = sheet["overview"]["classes"];
    for (int i = 0; i < 12; ++i)
        classes.push_back({{"name", "Class " + std::to_string(i)}, {"level", 20}, {"subclass", "Path"}});
    Json& spellcasting = sheet["spellcasting"];
    for (int level = 1; level <= 9; ++level) {
        spellcasting["slots"][std::to_string(level)] = {{"max", 4}, {"used", 1}};
        spellcasting["slots_used"][std::to_string(level)] = 1;
    }
    for (int i = 0; i < 500; ++i)
        spellcasting["spells"].push_back({{"name", "Spell " + std::to_string(i)},
                                          {"level", i % 10},
                                          {"prepared", i % 2 == 0},
                                          {"notes", ""}});
    for (int i = 0; i < 100; ++i)
        sheet["weapons"].push_back({{"name", "Weapon " + std::to_string(i)},
                                    {"attack", "+7"},
                                    {"damage", "1d8+4 slashing"},
                                    {"notes", ""}});
    for (int i = 0; i < 200; ++i)
        sheet["achievements"].push_back({{"title", "Deed " + std::to_string(i)}, {"date", "2025-01-01"}});
    for (int i = 0; i < 100; ++i)
        sheet["resources"]["Resource " + std::to_string(i)] = {{"max", 5}, {"used", 2}, {"reset", "long"}};
    for (int i = 0; i < 2000; ++i)
        sheet["changelog"].push_back({{"at", rurevuru::bench::time(i)}, {"text", "Level up"}});
    for (const char* list : {"proficiencies", "expertise", "saves"})
        for (int i = 0; i < 18; ++i)
            sheet["skills_saves"][list].push_back("skill " + std::to_string(i));
    return sheet;
}

struct Measure
{
    std::size_t values = 0, containers = 0, widest = 0;
    int depth = 0;
};

void measure(const Json& value, int depth, Measure& m)
{
    ++m.values;
    m.depth = std::max(m.depth, depth);
    if (value.is_structured())
        ++m.containers;
    if (value.is_object())
        m.widest = std::max(m.widest, value.size());
    if (value.is_structured())
        for (const Json& inner : value)
            measure(inner, depth + 1, m);
}

void printLargestSheet()
{
    const Json sheet = largestSheet();
    const std::string text = json::dumpCompact(sheet);
    Measure m;
    measure(sheet, 1, m);
    Measure account;
    const std::string plainText = plain(4 * kMiB);
    measure(Json::parse(plainText), 1, account);
    std::fprintf(stderr,
                 "largest sheet: %zu bytes, %zu values (%.1f bytes a value), %zu lists and objects, widest "
                 "object %zu members, %d levels\n",
                 text.size(), m.values, double(text.size()) / double(m.values), m.containers, m.widest,
                 m.depth);
    std::fprintf(stderr, "reference account sheets: %.1f bytes a value, %.1f bytes a list or object\n",
                 double(plainText.size()) / double(account.values),
                 double(plainText.size()) / double(account.containers));
    std::fprintf(stderr,
                 "limits from outside: %zu members; %zu values + 1 per %zu bytes; %zu lists and objects + 1 "
                 "per %zu bytes; %d levels\n",
                 json::maxInputMembers, json::minInputValues, json::inputBytesPerValue,
                 json::minInputContainers, json::inputBytesPerContainer, json::maxNesting);
}

void sizes(benchmark::internal::Benchmark* bench)
{
    for (int shape = 0; shape < 4; ++shape)
        for (int mib : {1, 4, 16})
            bench->Args({shape, mib});
}

} // namespace

BENCHMARK(BM_Parse)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseLibrary)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // By default the allocator keeps what a 1 or 4 MiB document freed for the next
    // iteration, but hands a 16 MiB one's back to the system (its lists pass the size it
    // maps apart), so only the largest size paid the kernel for fresh pages every time and
    // read as slower per MiB. "--keep-freed-memory" keeps it at every size, so that the
    // sizes compare the parse alone.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--keep-freed-memory") {
            ::mallopt(M_MMAP_MAX, 0);
            ::mallopt(M_TRIM_THRESHOLD, INT_MAX);
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    printLargestSheet();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
