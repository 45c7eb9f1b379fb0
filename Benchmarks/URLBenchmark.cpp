#include "Platform/Foundation/URL.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

void parse(benchmark::State& state, const std::string& text) {
    while (state.KeepRunning()) {
        benchmark::DoNotOptimize(Platform::URL::fromString(text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

/// The baseline for `parse`: copies the string.
void copy(benchmark::State& state, const std::string& text) {
    while (state.KeepRunning()) {
        std::string held = text;
        benchmark::DoNotOptimize(held);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

const std::string shortText = "https://example.test/a";
const std::string longText = "https://user:word@example.test:8443/a/b/c?code=" + std::string(4000, 'c') +
                             "&state=%41%42#id_token=" + std::string(4000, 't');
const std::string internationalText = "https://m\u00FCnchen.example/stra\u00DFe/\u65E5\u672C?q=\u00FC#\u00E9";
const std::string encodedText = "https://example.test/a b?q={" + std::string(1000, 'q') + "}";

BENCHMARK_CAPTURE(copy, short_, shortText);
BENCHMARK_CAPTURE(parse, short_, shortText);
BENCHMARK_CAPTURE(copy, long_, longText);
BENCHMARK_CAPTURE(parse, long_, longText);
BENCHMARK_CAPTURE(parse, international, internationalText);
BENCHMARK_CAPTURE(parse, neededEncoding, encodedText);

} // namespace
