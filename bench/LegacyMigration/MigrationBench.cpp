// Migrating an earlier store of 200 projects beside one of 20, in one run: the migration tool (LegacyMigration_run,
// a process of its own) reports the time from presenting the screen to its dismissal and how often the progress
// bar was painted meanwhile. The time per project with 200 projects is divided by the time per project with 20,
// and the peak resident memory likewise. Medians over PLUMO_MIGRATION_RUNS (3) runs, interleaved; the load
// average is read before and after.
#include "MeasuredProcess.hpp"
#include "RunFigures.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using bench_support::loadAverage;
using bench_support::median;
using bench_support::ProcessCost;
using bench_support::runMeasured;

struct ToolRun {
    ProcessCost cost;
    double seconds = 0;
    double paints = 0;
};

ToolRun runTool(int projects)
{
    const auto tool = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "LegacyMigration_run";
    const auto result = std::filesystem::temp_directory_path() / "plumo3-migration-bench.txt";
    ToolRun run;
    run.cost = runMeasured({ tool.string(), std::to_string(projects), result.string() });
    std::ifstream in(result);
    in >> run.seconds >> run.paints;
    std::filesystem::remove(result);
    return run;
}

void MigrationOf200Beside20(benchmark::State& state)
{
    const char* runsText = std::getenv("PLUMO_MIGRATION_RUNS");
    const int runs = runsText != nullptr && std::atoi(runsText) > 0 ? std::atoi(runsText) : 3;
    const double loadBefore = loadAverage();
    for (auto _ : state) {
        std::vector<double> perProjectRatio;
        std::vector<double> peakRatio;
        std::vector<double> perProjectMs;
        std::vector<double> paintsPerProject;
        for (int run = 0; run < runs; ++run) {
            const ToolRun many = runTool(200);
            const ToolRun few = runTool(20);
            if (many.cost.exitCode != 0 || few.cost.exitCode != 0) {
                state.SkipWithError("a migration failed");
                return;
            }
            perProjectMs.push_back(many.seconds / 200 * 1000);
            perProjectRatio.push_back((many.seconds / 200) / (few.seconds / 20));
            peakRatio.push_back(many.cost.peakMiB / few.cost.peakMiB);
            paintsPerProject.push_back(many.paints / 200);
        }
        state.counters["ms_per_project_200"] = median(perProjectMs);
        state.counters["per_project_200_over_20"] = median(perProjectRatio);
        state.counters["peak_200_over_20"] = median(peakRatio);
        state.counters["bar_paints_per_project"] = median(paintsPerProject);
    }
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = loadAverage();
}

BENCHMARK(MigrationOf200Beside20)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
