// Level-key unscrambling against memcpy of the same buffer, and a streamed read of a scrambled
// 64 MiB bundle against a plain read of the same file, side by side in one run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/bundle/BundleFile.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/bundle/FileByteSource.h"
#include "engine/bundle/XorByteSource.h"
#include "engine/bundle/XorCipher.h"
#include "engine/platform/AtomicFile.h"

using namespace engine;

// The yardstick for the two XOR benchmarks below. Both buffers are allocated and filled before the
// loop, so the timing holds the copy and no first touch of fresh memory.
static void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> src(state.range(0), 0x11), dst(state.range(0));
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        // Nothing reads the destination, so without this pair the optimiser could drop the copy
        // and time an empty loop.
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Memcpy)->Arg(1 << 20)->Arg(16 << 20);

static void BM_LevelKeyUnscramble(benchmark::State& state) {
    std::vector<uint8_t> buf(state.range(0), 0x11);
    for (auto _ : state) {
        // Works in place: each pass takes the output of the last one as its input, so no refill or
        // copy enters the timing.
        XorCipher::Apply(buf.data(), buf.size(), 0x5A);
        benchmark::DoNotOptimize(buf.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LevelKeyUnscramble)->Arg(1 << 20)->Arg(16 << 20);

// The two-key variant. It runs only at 16 MiB, so compare it with the 16 MiB rows of the two
// benchmarks above.
static void BM_HeadTailUnscramble(benchmark::State& state) {
    std::vector<uint8_t> buf(state.range(0), 0x11);
    for (auto _ : state) {
        XorCipher::ApplyHeadTail(buf.data(), buf.size(), 0x3C, 0xA7);
        benchmark::DoNotOptimize(buf.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeadTailUnscramble)->Arg(16 << 20);

namespace {
// Payload bytes, 64 entries of 1 MiB. Both read benchmarks base their rate on it, whatever the
// size of the file itself.
const size_t kBig = 64u << 20;
// Builds the file on the first call and returns the same path afterwards. Both callers ask for it
// before their timed loop, so the build is never measured. The process id in the name keeps runs
// at the same time apart.
const std::string& BigBundle() {
    static std::string path = [] {
        auto p = (std::filesystem::temp_directory_path() /
                  ("vt_bench_64mib_" + std::to_string(::getpid()) + ".bundle"))
                     .string();
        BundleWriter w;
        for (int i = 0; i < 64; ++i)
            w.Add("Assets/big/part" + std::to_string(i) + ".bytes",
                  std::vector<uint8_t>(1u << 20, static_cast<uint8_t>(i)));
        auto bytes = w.Finish();
        XorCipher::Apply(bytes.data(), bytes.size(), 0x5A);
        // A function-local static, so its destructor removes the file at normal process exit,
        // after the benchmarks have used it.
        static struct Cleanup {
            std::string path;
            ~Cleanup() { std::filesystem::remove(path); }
        } cleanup{p};
        AtomicFile::Write(p, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return p;
    }();
    return path;
}
} // namespace

static void BM_PlainRead64MiB(benchmark::State& state) {
    const std::string& path = BigBundle();
    std::vector<char> buf(1u << 20);
    for (auto _ : state) {
        std::ifstream f(path, std::ios::binary);
        size_t total = 0;
        // A short last block makes read() fail but leaves its bytes in gcount(), so the second
        // test still counts them. The next read yields 0 and ends the loop.
        while (f.read(buf.data(), buf.size()) || f.gcount())
            total += static_cast<size_t>(f.gcount());
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBig));
}
BENCHMARK(BM_PlainRead64MiB)->Unit(benchmark::kMillisecond);

static void BM_StreamedBundleLoad64MiB(benchmark::State& state) {
    const std::string& path = BigBundle();
    for (auto _ : state) {
        // Reopened in each iteration, so opening the bundle is part of the figure. The key must
        // match the one BigBundle applied to the whole file.
        auto b = BundleFile::Open(std::make_shared<XorByteSource>(FileByteSource::Open(path), 0x5A));
        std::vector<uint8_t> out;
        size_t total = 0;
        for (auto& e : b->Entries()) {
            b->Read(e.address, out); // includes the CRC-32 check of every entry
            total += out.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBig));
}
BENCHMARK(BM_StreamedBundleLoad64MiB)->Unit(benchmark::kMillisecond);
