// The host-mode downloader (ten transfers at once, each file checked for size and SHA-256, synced,
// then renamed into the cache) against curl's own command-line tool fetching the same ten files from
// the same loopback server with ten parallel transfers and no checks. The downloader is polled as the
// engine polls it: every millisecond (a busy loop) and once per 60 Hz frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/crypto/Sha256.h"
#include "engine/packages/HostDownloaderOperation.h"
#include "engine/web/TestHttpServer.h"
#include "engine/web/WebClient.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Times fetching the same random files over loopback, once by curl and twice by the downloader
// with different pauses between polls. TheCdn writes the files and starts the server once, and all
// three benchmarks share it. Each iteration empties its output folder with the clock stopped, then
// times the transfer alone.
constexpr int kFiles = 10;
// 8 MiB, so an iteration moves 83,886,080 bytes.
constexpr size_t kFileBytes = 8u << 20;

struct Cdn {
    // The process id keeps two runs at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("vt_bench_download_" + std::to_string(::getpid()));
    std::unique_ptr<vt_test::TestHttpServer> server;
    std::vector<PackageBundle> bundles;
    Cdn() {
        fs::remove_all(root);
        fs::create_directories(root / "served");
        // A fixed seed gives the same bytes, and so the same hashes, on each run.
        std::mt19937_64 rng(7);
        for (int i = 0; i < kFiles; ++i) {
            std::string bytes(kFileBytes, '\0');
            for (auto& c : bytes)
                c = static_cast<char>(rng());
            PackageBundle b;
            b.name = "b" + std::to_string(i) + ".bundle";
            b.size = bytes.size();
            b.hash = Sha256::Hex(bytes);
            // The temporary stream closes at the end of this statement, so the file is complete
            // before the server starts.
            std::ofstream(root / "served" / b.name, std::ios::binary) << bytes;
            bundles.push_back(b);
        }
        server = std::make_unique<vt_test::TestHttpServer>((root / "served").string());
    }
    ~Cdn() {
        // The server stops before its files are deleted; the cache and curl folders lie under root
        // and go with them.
        server.reset();
        fs::remove_all(root);
    }
    std::string Url(const PackageBundle& b) const { return server->Url("/" + b.name); }
};

// Built on the first call, which comes before that benchmark's timed loop, and destroyed at
// program exit.
Cdn& TheCdn() {
    static Cdn cdn;
    return cdn;
}

void Downloader(benchmark::State& state, int pollMicroseconds) {
    Cdn& cdn = TheCdn();
    if (!cdn.server->ok()) {
        state.SkipWithError("no loopback server");
        return;
    }
    const fs::path cache = cdn.root / "cache";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(cache);
        fs::create_directories(cache);
        std::vector<HostDownloaderOperation::File> files;
        // Each file gets its bundle, a target path named by hash, and a list with a single
        // address.
        for (auto& b : cdn.bundles)
            files.push_back({b, (cache / b.hash).string(), {cdn.Url(b)}});
        auto op = std::make_shared<HostDownloaderOperation>(std::move(files), 10, 3, 60, 1u << 20);
        state.ResumeTiming();
        op->BeginDownload();
        while (!op->IsDone()) {
            WebClient::Instance().Poll();
            // The sleep follows the poll, so after the poll that finishes the work one more pause
            // is counted: about 1 ms or 16.7 ms.
            std::this_thread::sleep_for(std::chrono::microseconds(pollMicroseconds));
        }
        if (op->Status() != EOperationStatus::Succeed) state.SkipWithError(op->Error().c_str());
    }
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileBytes));
}

void BM_HostDownloader_Poll1ms(benchmark::State& state) {
    Downloader(state, 1000);
}
void BM_HostDownloader_PollPerFrame(benchmark::State& state) {
    Downloader(state, 16667);
}

void BM_CurlCommandLine(benchmark::State& state) {
    Cdn& cdn = TheCdn();
    if (!cdn.server->ok() || std::system("curl --version >/dev/null 2>&1") != 0) {
        state.SkipWithError("no loopback server or no curl");
        return;
    }
    const fs::path out = cdn.root / "curl";
    // With -f an HTTP error gives a non-zero exit code, which the check in the loop relies on.
    std::string cmd = "curl -sf --no-progress-meter --parallel --parallel-max 10";
    for (auto& b : cdn.bundles)
        cmd += " -o '" + (out / b.name).string() + "' '" + cdn.Url(b) + "'";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(out);
        fs::create_directories(out);
        state.ResumeTiming();
        // The time includes starting the shell and curl.
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileBytes));
}

} // namespace

// Wall time is needed because CPU time would miss the sleeps and the curl process. Five iterations
// move 400 MiB per benchmark.
BENCHMARK(BM_CurlCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_HostDownloader_Poll1ms)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_HostDownloader_PollPerFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
