#pragma once

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

// The floor that the parse benchmarks report beside their parse: splitting the same text into lines
// with memchr and nothing else.
inline void RunMemchrLineSplit(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        size_t lines = 0;
        const char* p = text.data();
        const char* end = p + text.size();
        while (const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p))) {
            ++lines;
            p = static_cast<const char*>(lf) + 1;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
