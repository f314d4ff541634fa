// The movie preview beside the ffmpeg command line doing the same work on the same generated files, the two
// interleaved (ffmpeg, ours, ffmpeg, ours, ...) in one run:
//  - exporting a 10 s 1080p30 recording with its camera sound (kept for its first 6 s) and two prerecorded tracks
//    mixed at their levels into AAC, the picture copied;
//  - the same from an HEVC recording into H.264 at the movie writer's settings (preset medium, CRF 20);
//  - the player showing every frame of the 1080p30 recording in turn (decoded, converted, uploaded as a texture)
//    beside `ffmpeg -f null` decoding it.
// Each figure is the median of PLUMO_PREVIEW_ROUNDS (3) rounds per tool; "ratio" is ffmpeg's wall time over ours
// (at least 1: we lose nothing against it); the CPU times of both and the load are given beside it, and each
// round's figures on the standard error. Ours runs in this process, ffmpeg as its own. Needs a display.
#include <MeasuredProcess.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/media/MovieExporter.hpp>
#include <platform/media/MoviePlayer.hpp>

#include <QTemporaryDir>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace platform::media;

constexpr double seconds = 10;
constexpr int frameRate = 30;
constexpr double cameraSeconds = 6;
constexpr float cameraLevel = 0.8F;
constexpr float firstLayerLevel = 0.5F;
constexpr float secondLayerLevel = 0.7F;

int rounds()
{
    const char* text = std::getenv("PLUMO_PREVIEW_ROUNDS");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 3;
}

const QTemporaryDir& scratch()
{
    static const QTemporaryDir folder;
    return folder;
}

std::string file(const std::string& name)
{
    return (std::filesystem::path(scratch().path().toStdString()) / name).string();
}

void make(const std::vector<std::string>& command)
{
    if (bench_support::runMeasured(command).exitCode != 0) {
        std::fprintf(stderr, "could not make a source: %s\n", command.back().c_str());
        std::exit(1);
    }
}

// A recording as the engine leaves it: 10 s of moving 1080p30 picture and the microphone's tone.
const std::string& recording(const std::string& codec)
{
    static std::map<std::string, std::string> made;
    auto& path = made[codec];
    if (path.empty()) {
        path = file("recording-" + codec + ".mov");
        std::vector<std::string> command { "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
            "testsrc2=size=1920x1080:rate=30:duration=10", "-f", "lavfi", "-i",
            "sine=frequency=1000:sample_rate=44100:duration=10", "-ac", "2", "-c:a", "aac", "-b:a", "128k", "-pix_fmt",
            "yuv420p" };
        if (codec == "hevc") {
            command.insert(command.end(),
                { "-c:v", "libx265", "-preset", "ultrafast", "-tag:v", "hvc1", "-x265-params", "log-level=error" });
        } else {
            command.insert(command.end(), { "-c:v", "libx264", "-preset", "medium", "-crf", "20" });
        }
        command.push_back(path);
        make(command);
    }
    return path;
}

const std::string& layer(int index)
{
    static std::map<int, std::string> made;
    auto& path = made[index];
    if (path.empty()) {
        path = file("layer" + std::to_string(index) + ".wav");
        make({ "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
            "sine=frequency=" + std::to_string(440 + 220 * index) + ":sample_rate=44100:duration=10", "-ac", "2",
            path });
    }
    return path;
}

// The playback composition of the recording: its picture, its sound cut to the camera's first 6 s and padded,
// and the two layers' sounds, at the mixer's levels.
std::pair<MutableComposition, AudioMix> previewComposition(const std::string& movie)
{
    MutableComposition composition;
    const TimeRange whole { {}, mediaTimeFromSeconds(seconds) };
    const TimeRange camera { {}, mediaTimeFromSeconds(cameraSeconds) };
    const auto picture = *composition.addMutableTrack(MediaType::video);
    composition.insertTimeRange(picture, whole, { movie, MediaType::video, whole }, {});
    const auto sound = *composition.addMutableTrack(MediaType::audio);
    composition.insertTimeRange(sound, camera, { movie, MediaType::audio, whole }, {});
    composition.insertEmptyTimeRange(sound, { camera.end(), whole.duration - camera.duration });
    AudioMix mix;
    mix.inputParameters.push_back({ sound, cameraLevel, whole });
    for (const auto& [index, level] : { std::pair { 1, firstLayerLevel }, std::pair { 2, secondLayerLevel } }) {
        const auto track = *composition.addMutableTrack(MediaType::audio);
        composition.insertTimeRange(track, whole, { layer(index), MediaType::audio, whole }, {});
        mix.inputParameters.push_back({ track, level, whole });
    }
    return { std::move(composition), std::move(mix) };
}

// The same mix on the command line: the camera's sound cut and padded, each sound at its level, summed.
std::vector<std::string> ffmpegExport(
    const std::string& movie, const std::vector<std::string>& videoArguments, const std::string& output)
{
    const std::string graph = "[0:a]atrim=end=" + std::to_string(cameraSeconds)
        + ",volume=" + std::to_string(cameraLevel) + ",apad=whole_dur=" + std::to_string(seconds)
        + "[c];[1:a]volume=" + std::to_string(firstLayerLevel) + "[p1];[2:a]volume=" + std::to_string(secondLayerLevel)
        + "[p2];[c][p1][p2]amix=inputs=3:normalize=0:duration=longest[a]";
    std::vector<std::string> command { "ffmpeg", "-v", "error", "-y", "-i", movie, "-i", layer(1), "-i", layer(2),
        "-filter_complex", graph, "-map", "0:v", "-map", "[a]" };
    command.insert(command.end(), videoArguments.begin(), videoArguments.end());
    command.insert(command.end(), { "-c:a", "aac", "-b:a", "128k", "-ar", "44100", output });
    return command;
}

// Wall and CPU seconds (all of this process's threads) of a piece of work, and the page faults it took.
struct Cost {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    long pageFaults = 0;
};

long processPageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

double processCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

Cost costOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    const long faultsBefore = processPageFaults();
    work();
    return { std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
        processCpuSeconds() - cpuStart, processPageFaults() - faultsBefore };
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double loadAverage()
{
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : 0;
}

// Runs ffmpeg and ours by turns and reports both medians and their ratio, of wall time and of CPU time (under a
// load beyond the cores, the CPU each side spends decides its wall time).
void interleaved(benchmark::State& state, const std::vector<std::string>& command, const std::function<void()>& ours)
{
    for (auto _ : state) {
        std::vector<double> theirs;
        std::vector<double> theirCpu;
        std::vector<double> mine;
        std::vector<double> myCpu;
        for (int round = 0; round < rounds(); ++round) {
            const auto cost = bench_support::runMeasured(command);
            if (cost.exitCode != 0) {
                state.SkipWithError("ffmpeg failed");
                return;
            }
            theirs.push_back(cost.wallSeconds);
            theirCpu.push_back(cost.cpuSeconds);
            const Cost own = costOf(ours);
            mine.push_back(own.wallSeconds);
            myCpu.push_back(own.cpuSeconds);
            std::fprintf(stderr,
                "round %d: ours %.2f s (CPU %.2f s, %ld page faults), ffmpeg %.2f s (CPU %.2f s), ratio %.2f, load "
                "%.1f\n",
                round + 1, own.wallSeconds, own.cpuSeconds, own.pageFaults, cost.wallSeconds, cost.cpuSeconds,
                cost.wallSeconds / own.wallSeconds, loadAverage());
        }
        state.SetIterationTime(median(mine));
        state.counters["ours_s"] = median(mine);
        state.counters["ffmpeg_s"] = median(theirs);
        state.counters["ratio"] = median(theirs) / median(mine);
        state.counters["ours_cpu_s"] = median(myCpu);
        state.counters["ffmpeg_cpu_s"] = median(theirCpu);
        state.counters["load"] = loadAverage();
    }
}

void exportWith(const std::string& movie, MovieContainer container, VideoCodec codec, const std::string& output)
{
    auto [composition, mix] = previewComposition(movie);
    MovieExporter exporter(std::move(composition));
    exporter.setOutputPath(output);
    exporter.setContainer(container);
    exporter.setVideoCodec(codec);
    exporter.setAudioMix(std::move(mix));
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    exporter.exportAsynchronously([&] {
        std::lock_guard lock(mutex);
        done = true;
        ended.notify_one();
    });
    std::unique_lock lock(mutex);
    ended.wait(lock, [&] { return done; });
    if (exporter.status() != ExportStatus::completed) {
        std::fprintf(stderr, "export failed\n");
        std::exit(1);
    }
}

void ExportCopyingThePicture(benchmark::State& state)
{
    const auto& movie = recording("h264");
    interleaved(state, ffmpegExport(movie, { "-c:v", "copy" }, file("theirs-copy.mov")),
        [&] { exportWith(movie, MovieContainer::mov, VideoCodec::h264, file("ours-copy.mov")); });
}

void ExportEncodingThePictureAgain(benchmark::State& state)
{
    const auto& movie = recording("hevc");
    interleaved(state,
        ffmpegExport(movie, { "-c:v", "libx264", "-preset", "medium", "-crf", "20", "-pix_fmt", "yuv420p" },
            file("theirs-h264.mov")),
        [&] { exportWith(movie, MovieContainer::mov, VideoCodec::h264, file("ours-h264.mov")); });
}

void PlayerDecodeAndUpload(benchmark::State& state)
{
    const auto& movie = recording("h264");
    interleaved(state, { "ffmpeg", "-v", "error", "-i", movie, "-an", "-f", "null", "-" }, [&] {
        MoviePlayer player(makeNullAudioOutput());
        const auto item = PlayerItem::fromFile(movie);
        player.replaceCurrentItem(item);
        platform::async::MainQueue::runUntil(
            [&] { return item->status().value() != PlayerItemStatus::unknown; }, std::chrono::seconds(60));
        for (int frame = 0; frame < static_cast<int>(seconds) * frameRate; ++frame) {
            bool shown = false;
            player.seek(static_cast<double>(frame) / frameRate).then([&](bool) { shown = true; });
            platform::async::MainQueue::runUntil([&] { return shown; }, std::chrono::seconds(60));
        }
    });
}

BENCHMARK(ExportCopyingThePicture)
    ->Name("PreviewExport_1080p30_10s_pictureCopied_threeSoundsMixed")
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK(ExportEncodingThePictureAgain)
    ->Name("PreviewExport_1080p30_10s_HEVCtoH264_medium_crf20")
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK(PlayerDecodeAndUpload)
    ->Name("PreviewPlayer_1080p30_10s_decodeAndUpload")
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseManualTime();

} // namespace
