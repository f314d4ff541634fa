// Exporting and importing a project of a movie file (200 MB) and 50 drawings beside `cp` of the same movie, in one
// run: the package tool (Corvale_package, a process of its own) reports its export and import times, which are
// divided by cp's wall time; the tool's peak resident memory with the 200 MB movie is divided by its peak with a
// 2 MB movie. Medians over PLUMO_PACKAGE_RUNS (3) runs, interleaved; the load average is read before and after.
#include "MeasuredProcess.hpp"

#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using bench_support::ProcessCost;
using bench_support::runMeasured;

const std::filesystem::path& scratch()
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "plumo3-package-bench";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// Bytes that do not compress, as a movie's do not.
std::filesystem::path movieOf(std::size_t megabytes)
{
    const auto path = scratch() / ("movie-" + std::to_string(megabytes) + ".mov");
    if (std::filesystem::exists(path) && std::filesystem::file_size(path) == megabytes << 20) {
        return path;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::mt19937_64 random(megabytes);
    std::vector<std::uint64_t> block(1 << 14);
    for (std::size_t written = 0; written < megabytes << 20; written += block.size() * 8) {
        std::generate(block.begin(), block.end(), random);
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
    return path;
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).section(' ', 0, 0).toDouble() : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct ToolRun {
    ProcessCost cost;
    double exportSeconds = 0;
    double importSeconds = 0;
};

ToolRun runTool(const std::filesystem::path& movie, int drawings)
{
    const auto tool = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Corvale_package";
    const auto result = scratch() / "result.txt";
    ToolRun run;
    run.cost = runMeasured({ tool.string(), movie.string(), std::to_string(drawings), result.string() });
    std::ifstream in(result);
    in >> run.exportSeconds >> run.importSeconds;
    std::filesystem::remove(result);
    return run;
}

void PackageBesideCp(benchmark::State& state)
{
    const char* runsText = std::getenv("PLUMO_PACKAGE_RUNS");
    const int runs = runsText != nullptr && std::atoi(runsText) > 0 ? std::atoi(runsText) : 3;
    const auto large = movieOf(200);
    const auto small = movieOf(2);
    const double loadBefore = loadAverage();
    for (auto _ : state) {
        std::vector<double> exportRatio;
        std::vector<double> importRatio;
        std::vector<double> roundTripRatio;
        std::vector<double> peakRatio;
        std::vector<double> cpSeconds;
        for (int run = 0; run < runs; ++run) {
            const ProcessCost cp = runMeasured({ "cp", large.string(), (scratch() / "copy.mov").string() });
            std::filesystem::remove(scratch() / "copy.mov");
            const ToolRun big = runTool(large, 50);
            const ToolRun little = runTool(small, 50);
            if (cp.exitCode != 0 || big.cost.exitCode != 0 || little.cost.exitCode != 0) {
                state.SkipWithError("a process failed");
                return;
            }
            cpSeconds.push_back(cp.wallSeconds);
            exportRatio.push_back(big.exportSeconds / cp.wallSeconds);
            importRatio.push_back(big.importSeconds / cp.wallSeconds);
            roundTripRatio.push_back((big.exportSeconds + big.importSeconds) / (2 * cp.wallSeconds));
            peakRatio.push_back(big.cost.peakMiB / little.cost.peakMiB);
        }
        state.counters["cp_s"] = median(cpSeconds);
        state.counters["export_over_cp"] = median(exportRatio);
        state.counters["import_over_cp"] = median(importRatio);
        state.counters["export_import_over_2cp"] = median(roundTripRatio);
        state.counters["peak_200MB_over_2MB"] = median(peakRatio);
    }
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = loadAverage();
}

BENCHMARK(PackageBesideCp)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
