/*
 * Measures Base64 encoding and decoding throughput on one block of pseudo-random bytes. The input
 * is made before the timed loops, so its cost is not counted.
 */
#include "engine/json/Base64.h"

#include <benchmark/benchmark.h>
#include <random>
#include <string>

namespace {

std::string RandomBytes(std::size_t size) {
    // The fixed seed gives the same bytes on each run, which keeps results comparable.
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& b : bytes) {
        b = static_cast<char>(random());
    }
    return bytes;
}

constexpr std::size_t Megabyte = 1 << 20;

void BM_Base64Encode(benchmark::State& state) {
    const std::string bytes = RandomBytes(Megabyte);
    for (auto _ : state) {
        std::string text = engine::Base64Encode(bytes);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Base64Encode);

void BM_Base64Decode(benchmark::State& state) {
    const std::string text = engine::Base64Encode(RandomBytes(Megabyte));
    for (auto _ : state) {
        auto bytes = engine::Base64Decode(text);
        benchmark::DoNotOptimize(bytes);
    }
    // Counts text characters, about four for three raw bytes, whereas the encoder's rate counts
    // raw bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Base64Decode);

} // namespace
