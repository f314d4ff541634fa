// Exporting green-screen compositions to H.264 at preset medium, CRF 20: the offline movie writer (run as the
// Record_export tool, a process of its own) beside the ffmpeg command line doing the same work (chromakey,
// overlay, libx264 at the same settings, same clips, a green screen shared by the layers decoded once and split)
// and beside the encoder alone (libx264 at the export's settings fed each export's own finished frames raw: the
// floors) and the clips' decoders alone, interleaved in rounds (ffmpeg, ours, the encoder twice, the decoders) in
// one run. The keyed layers of a scene share one clip ("SharedClip"), or each plays its own ("DistinctClips").
// Each tool's wall time, CPU time (user + system) and peak resident memory are medians over the rounds; the ratios
// divide ours by ffmpeg's or either by its floor, except the speed-up, which is ffmpeg's wall time over ours, and
// the path's, which is ours less the decoders over our floor. The load average is read before and after each scene.
// PLUMO_EXPORT_FRAMES (300) and PLUMO_EXPORT_PAIRS (3 rounds) shorten a run while trying things out.
//
// Beside it: the pass-through of an opaque, unkeyed layer of a BT.709-tagged, a BT.601-tagged and an untagged clip,
// and of a drawn (keyed) layer of the BT.709 clip, against ffmpeg's own pass-through (PSNR against the source, and
// the YUV of a saturated red bar), and the colour
// conversions of the writer and the readers on one thread against the pool. Needs a display
// (scripts/with-display).
#include "ExportScenes.hpp"

#include "PictureConverter.hpp"

#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using export_bench::Background;
using export_bench::KeyedClips;
using export_bench::Layout;
using export_bench::ProcessCost;
using export_bench::Scene;
using platform::media::detail::PictureConverter;

int environmentNumber(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

const std::filesystem::path& scratch()
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "plumo3-export-bench";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

std::filesystem::path exportTool()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Record_export";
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

struct Costs {
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> peak;

    void add(const ProcessCost& cost)
    {
        wall.push_back(cost.wallSeconds);
        cpu.push_back(cost.cpuSeconds);
        peak.push_back(cost.peakMiB);
    }
};

void ExportAgainstCommandLine(benchmark::State& state, Scene scene)
{
    const int pairs = environmentNumber("PLUMO_EXPORT_PAIRS", 3);
    (void)export_bench::backgroundClip(scratch(), scene); // made before timing
    (void)export_bench::keyedClips(scratch(), scene);
    const auto theirMovie = scratch() / "ffmpeg.mov";
    const auto myMovie = scratch() / "plumo.mov";
    const auto ffmpeg = export_bench::ffmpegExportCommand(scene, scratch(), theirMovie);
    const auto ours = export_bench::exportToolCommand(exportTool(), scene, scratch(), myMovie);
    // Each export's own finished frames: the two keys differ, and so does what x264 makes of their pictures.
    const auto theirFrames = scratch() / "finished-ffmpeg.yuv";
    const auto myFrames = scratch() / "finished-plumo.yuv";
    const auto floor = export_bench::encoderFloorCommand(scene, theirFrames, scratch() / "floor-ffmpeg.mov");
    const auto myFloor = export_bench::encoderFloorCommand(scene, myFrames, scratch() / "floor-plumo.mov");
    const auto decoders = export_bench::decodersAloneCommand(scene, scratch());
    for (auto _ : state) {
        const double loadBefore = loadAverage();
        Costs theirs;
        Costs mine;
        Costs alone;
        Costs myAlone;
        Costs decoding;
        for (int pair = 0; pair < pairs; ++pair) {
            const auto command = export_bench::runMeasured(ffmpeg);
            const auto written = export_bench::runMeasured(ours);
            if (command.exitCode != 0 || written.exitCode != 0) {
                state.SkipWithError("an export failed");
                return;
            }
            // The floors encode the finished frames, decoded once from the first movies, untimed.
            if (pair == 0
                && (export_bench::runCommand(export_bench::rawFramesCommand(theirMovie, theirFrames)) != 0
                    || export_bench::runCommand(export_bench::rawFramesCommand(myMovie, myFrames)) != 0)) {
                state.SkipWithError("the finished frames could not be decoded");
                return;
            }
            const auto encoded = export_bench::runMeasured(floor);
            const auto myEncoded = export_bench::runMeasured(myFloor);
            const auto decoded = export_bench::runMeasured(decoders);
            if (encoded.exitCode != 0 || myEncoded.exitCode != 0 || decoded.exitCode != 0) {
                state.SkipWithError("the encoder or the decoders alone failed");
                return;
            }
            theirs.add(command);
            mine.add(written);
            alone.add(encoded);
            myAlone.add(myEncoded);
            decoding.add(decoded);
        }
        std::filesystem::remove(theirFrames);
        std::filesystem::remove(myFrames);
        const double wall = median(mine.wall);
        state.SetIterationTime(wall);
        state.counters["plumo_s"] = wall;
        state.counters["ffmpeg_s"] = median(theirs.wall);
        state.counters["floor_s"] = median(alone.wall);
        state.counters["speedup"] = median(theirs.wall) / wall;
        state.counters["plumo_cpu_s"] = median(mine.cpu);
        state.counters["ffmpeg_cpu_s"] = median(theirs.cpu);
        state.counters["floor_cpu_s"] = median(alone.cpu);
        state.counters["plumo_floor_cpu_s"] = median(myAlone.cpu);
        state.counters["decoders_cpu_s"] = median(decoding.cpu);
        state.counters["cpu_ratio"] = median(mine.cpu) / median(theirs.cpu);
        state.counters["plumo_cpu_over_floor"] = median(mine.cpu) / median(myAlone.cpu);
        state.counters["ffmpeg_cpu_over_floor"] = median(theirs.cpu) / median(alone.cpu);
        // From the decoders to the encoder: the export less its decoding, over encoding its frames alone.
        state.counters["plumo_path_cpu_over_floor"] = (median(mine.cpu) - median(decoding.cpu)) / median(myAlone.cpu);
        state.counters["plumo_MiB"] = median(mine.peak);
        state.counters["ffmpeg_MiB"] = median(theirs.peak);
        state.counters["floor_MiB"] = median(alone.peak);
        state.counters["memory_ratio"] = median(mine.peak) / median(theirs.peak);
        state.counters["load_before"] = loadBefore;
        state.counters["load_after"] = loadAverage();
    }
}

// Pass-through: 2 s of moving detail above bars of pure red, green, blue and yellow.

enum class Tagging { bt709, bt601, untagged };

// The layer exported as it is, or drawn (keyed by a colour none of its pixels has, so nothing is keyed out).
struct PassThroughCase {
    Tagging tagging;
    bool drawn;
};

PassThroughCase passThroughCase(std::int64_t index)
{
    constexpr PassThroughCase cases[] = { { Tagging::bt709, false }, { Tagging::bt601, false },
        { Tagging::untagged, false }, { Tagging::bt709, true } };
    return cases[index];
}

const char* taggingName(Tagging tagging)
{
    switch (tagging) {
    case Tagging::bt709:
        return "BT.709";
    case Tagging::bt601:
        return "BT.601";
    case Tagging::untagged:
        return "untagged";
    }
    return "";
}

constexpr int passFrames = 60;

std::filesystem::path passThroughSource(Tagging tagging)
{
    const std::string names[] = { "bt709", "bt601", "untagged" };
    const auto path = scratch() / ("pass-" + names[static_cast<int>(tagging)] + ".mp4");
    if (std::filesystem::exists(path)) {
        return path;
    }
    const std::string bar = ":size=480x540:rate=30:duration=2";
    std::string graph = "testsrc2=size=1920x540:rate=30:duration=2[top];color=c=0xFF0000" + bar
        + "[r];color=c=0x00FF00" + bar + "[g];color=c=0x0000FF" + bar + "[b];color=c=0xFFFF00" + bar
        + "[y];[r][g][b][y]hstack=4[bars];[top][bars]vstack";
    std::vector<std::string> command { "ffmpeg", "-v", "error", "-y", "-filter_complex" };
    switch (tagging) {
    case Tagging::bt709:
        command.insert(command.end(), { graph + ",scale=out_color_matrix=bt709:out_range=tv,format=yuv420p",
                                          "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709" });
        break;
    case Tagging::bt601:
        command.insert(command.end(),
            { graph + ",scale=out_color_matrix=bt601:out_range=tv,format=yuv420p", "-colorspace", "smpte170m",
                "-color_primaries", "smpte170m", "-color_trc", "smpte170m" });
        break;
    case Tagging::untagged:
        // As ffmpeg writes RGB sources by default: BT.601 samples with no tag.
        command.insert(command.end(), { graph + ",format=yuv420p" });
        break;
    }
    command.insert(command.end(), { "-c:v", "libx264", "-qp", "0", "-preset", "fast", path.string() });
    if (export_bench::runCommand(command) != 0) {
        return {};
    }
    return path;
}

// What a shell command printed (standard error joined in).
std::string commandOutput(const std::string& command)
{
    std::string output;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe) {
        return output;
    }
    std::array<char, 4096> buffer {};
    while (std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) {
        output += buffer.data();
    }
    return output;
}

double psnr(const std::filesystem::path& movie, const std::filesystem::path& source, const std::string& filters)
{
    const auto output = commandOutput("ffmpeg -v info -nostats -i '" + movie.string() + "' -i '" + source.string()
        + "' -lavfi '[0:v]" + filters + "format=yuv420p[a];[1:v]format=yuv420p[b];[a][b]psnr' -f null -");
    const auto at = output.rfind("average:");
    return at == std::string::npos ? -1 : std::atof(output.c_str() + at + 8);
}

// The mean Y, Cb, Cr of the red bar in the middle frame.
std::array<double, 3> redBar(const std::filesystem::path& movie, const std::string& filters)
{
    const auto raw = scratch() / "bar.yuv";
    export_bench::runCommand({ "ffmpeg", "-v", "error", "-y", "-ss", "1", "-i", movie.string(), "-vf",
        filters + "crop=64:64:208:778,format=yuv444p", "-frames:v", "1", "-f", "rawvideo", raw.string() });
    QFile file(QString::fromStdString(raw.string()));
    std::array<double, 3> means {};
    if (!file.open(QIODevice::ReadOnly)) {
        return means;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() != 3 * 64 * 64) {
        return means;
    }
    for (int plane = 0; plane < 3; ++plane) {
        double sum = 0;
        for (int index = 0; index < 64 * 64; ++index) {
            sum += static_cast<unsigned char>(bytes[plane * 64 * 64 + index]);
        }
        means[static_cast<std::size_t>(plane)] = sum / (64 * 64);
    }
    return means;
}

void PassThrough(benchmark::State& state)
{
    const auto [tagging, drawn] = passThroughCase(state.range(0));
    const auto source = passThroughSource(tagging);
    if (source.empty()) {
        state.SkipWithError("no source clip");
        return;
    }
    Scene scene;
    scene.keyedLayers = 0;
    scene.frames = passFrames;
    const auto theirs = scratch() / "pass-ffmpeg.mov";
    const auto ours = scratch() / "pass-plumo.mov";
    for (auto _ : state) {
        const auto command = export_bench::runMeasured({ "ffmpeg", "-v", "error", "-y", "-i", source.string(), "-c:v",
            "libx264", "-preset", "medium", "-crf", "20", "-pix_fmt", "yuv420p", theirs.string() });
        auto tool = export_bench::exportToolCommand(exportTool(), scene, scratch(), ours);
        if (drawn) {
            tool.at(2) = "drawn";
        }
        tool.push_back(source.string());
        const auto written = export_bench::runMeasured(tool);
        if (command.exitCode != 0 || written.exitCode != 0) {
            state.SkipWithError("an export failed");
            return;
        }
        state.SetIterationTime(written.wallSeconds);
    }
    const double ffmpegPsnr = psnr(theirs, source, "");
    // A layer that passes through, drawn or not, is written in its own matrix (untagged HD read as BT.709), so the
    // samples compare as they are.
    const double ourPsnr = psnr(ours, source, "");
    state.counters["ffmpeg_dB"] = ffmpegPsnr;
    state.counters["plumo_dB"] = ourPsnr;
    state.counters["difference_dB"] = ffmpegPsnr - ourPsnr;
    const auto sourceBar = redBar(source, "");
    const auto theirBar = redBar(theirs, "");
    const auto ourBar = redBar(ours, "");
    const char* planes[] = { "Y", "Cb", "Cr" };
    for (std::size_t plane = 0; plane < 3; ++plane) {
        state.counters[std::string("red_source_") + planes[plane]] = sourceBar[plane];
        state.counters[std::string("red_ffmpeg_") + planes[plane]] = theirBar[plane];
        state.counters[std::string("red_plumo_") + planes[plane]] = ourBar[plane];
    }
    state.SetLabel(std::string(taggingName(tagging)) + (drawn ? ", drawn (keyed)" : ""));
}

// The writer's conversion (RGBA read-back to YUV 4:2:0) and the readers' (YUV 4:2:0 to BGRA), 1080p, on one
// thread and over the pool, interleaved frame by frame; milliseconds a frame.
void Conversion(benchmark::State& state)
{
    const bool intoYuv = state.range(0) == 0;
    const QSize size(1920, 1080);
    const AVPixelFormat from = intoYuv ? AV_PIX_FMT_RGBA : AV_PIX_FMT_YUV420P;
    const AVPixelFormat to = intoYuv ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_BGRA;
    PictureConverter single(from, size, to, size, 1);
    PictureConverter pooled(from, size, to, size, 0);
    single.setYuvColour({});
    pooled.setYuvColour({});
    const auto frameOf = [size](AVPixelFormat format) {
        auto frame = platform::media::detail::makeFrame();
        frame->format = format;
        frame->width = size.width();
        frame->height = size.height();
        if (av_frame_get_buffer(frame.get(), 0) < 0) {
            throw std::bad_alloc();
        }
        for (int plane = 0; plane < 4 && frame->data[plane] != nullptr; ++plane) {
            const int rows = plane == 0 ? size.height() : (size.height() + 1) / 2;
            for (int row = 0; row < rows; ++row) {
                for (int column = 0; column < frame->linesize[plane]; ++column) {
                    frame->data[plane][row * frame->linesize[plane] + column]
                        = static_cast<uint8_t>((row * 7 + column * 3) & 0xFF);
                }
            }
        }
        return frame;
    };
    const auto source = frameOf(from);
    auto destination = frameOf(to);
    std::vector<double> one;
    std::vector<double> pool;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        for (int index = 0; index < 30; ++index) {
            auto start = Clock::now();
            single.convert(*source, *destination);
            one.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            start = Clock::now();
            pooled.convert(*source, *destination);
            pool.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        state.SetIterationTime(median(pool) / 1000.0);
    }
    state.counters["one_thread_ms"] = median(one);
    state.counters["pool_ms"] = median(pool);
    state.counters["ratio"] = median(one) / median(pool);
    state.counters["load"] = loadAverage();
    state.SetLabel(intoYuv ? "writer: RGBA to YUV 4:2:0" : "readers: YUV 4:2:0 to BGRA");
}

void registerScenes()
{
    const auto add = [](int layers, Layout layout, QSize size, Background background = Background::plain,
                         KeyedClips clips = KeyedClips::shared) {
        Scene scene;
        scene.clips = clips;
        scene.keyedLayers = layers;
        scene.layout = layout;
        scene.size = size;
        scene.background = background;
        scene.frames = environmentNumber("PLUMO_EXPORT_FRAMES", scene.frames);
        benchmark::RegisterBenchmark(("ExportAgainstCommandLine/" + scene.name()).c_str(), ExportAgainstCommandLine, scene)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    };
    add(1, Layout::fullFrame, { 1920, 1080 });
    add(4, Layout::fullFrame, { 1920, 1080 });
    add(4, Layout::scaled, { 1920, 1080 });
    add(8, Layout::fullFrame, { 1920, 1080 });
    // A clip of its own on each layer, as in a user's project.
    add(4, Layout::fullFrame, { 1920, 1080 }, Background::plain, KeyedClips::distinct);
    add(8, Layout::fullFrame, { 1920, 1080 }, Background::plain, KeyedClips::distinct);
    add(1, Layout::fullFrame, { 1280, 720 });
    add(1, Layout::fullFrame, { 3840, 2160 });
    // Backgrounds that are drawn, not passed through.
    add(1, Layout::fullFrame, { 1920, 1080 }, Background::full444);
    add(1, Layout::fullFrame, { 1920, 1080 }, Background::untaggedBt601);
    add(1, Layout::fullFrame, { 1920, 1080 }, Background::scaledFrom720p);
}

const bool registered = (registerScenes(), true);

BENCHMARK(PassThrough)->DenseRange(0, 3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Conversion)->DenseRange(0, 1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
