// Decoding 10 s of 1080p30 H.264 to BGRA frames (and uploading them as textures), and encoding 300 1080p frames
// at preset medium CRF 20, each beside the ffmpeg command line doing the same work in the same run. The counter
// "ratio" is the command line's time divided by ours: at least 1 means we lose nothing against it.
#include <platform/gpu/Application.hpp>
#include <platform/gpu/Device.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/media/MovieWriter.hpp>
#include <platform/media/SequentialFrameReader.hpp>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int frameRate = 30;
constexpr int decodeFrames = 300; // 10 s
constexpr int distinctEncodeFrames = 30;
constexpr int encodeFrames = 300;

const QTemporaryDir& scratch()
{
    static const QTemporaryDir folder;
    return folder;
}

std::filesystem::path scratchFile(const std::string& name)
{
    return std::filesystem::path(scratch().path().toStdString()) / name;
}

double runSeconds(const std::string& command)
{
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
        return -1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 10 s of the test source with moving detail and noise, encoded once by the command line.
const std::filesystem::path& sourceClip()
{
    static const std::filesystem::path clip = [] {
        const auto path = scratchFile("source.mp4");
        runSeconds("ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=10 -c:v libx264 "
                   "-preset medium -crf 20 -pix_fmt yuv420p '"
            + path.string() + "'");
        return path;
    }();
    return clip;
}

void DecodeToFrames(benchmark::State& state)
{
    const bool upload = state.range(0) != 0;
    std::shared_ptr<platform::gpu::Texture> texture;
    const auto& clip = sourceClip(); // made before timing starts
    for (auto _ : state) {
        platform::media::SequentialFrameReader reader(clip);
        for (int index = 0; index < decodeFrames; ++index) {
            const auto frame = reader.frame(static_cast<double>(index) / frameRate);
            if (!frame) {
                state.SkipWithError("frame missing");
                return;
            }
            if (upload) {
                if (!texture) {
                    platform::gpu::TextureDescriptor descriptor;
                    descriptor.pixelFormat = platform::gpu::PixelFormat::bgra8Unorm;
                    descriptor.width = frame->pixels->width();
                    descriptor.height = frame->pixels->height();
                    texture = platform::gpu::Texture::create(platform::gpu::Device::systemDefault(), descriptor);
                }
                texture->replaceRegion(frame->pixels->baseAddress(), frame->pixels->bytesPerRow());
            }
            benchmark::DoNotOptimize(frame->pixels->baseAddress());
        }
    }
    state.counters["frames_per_second"]
        = benchmark::Counter(static_cast<double>(decodeFrames) * state.iterations(), benchmark::Counter::kIsRate);
    if (!upload) {
        const double command = runSeconds("ffmpeg -v error -y -i '" + sourceClip().string()
            + "' -f rawvideo -pix_fmt bgra /dev/null");
        state.counters["ffmpeg_seconds"] = command;
    }
}

// The frames to encode: the first 30 frames of the source as BGRA, cycled.
const std::vector<std::shared_ptr<platform::gpu::PixelBuffer>>& encodeSource()
{
    static const std::vector<std::shared_ptr<platform::gpu::PixelBuffer>> frames = [] {
        std::vector<std::shared_ptr<platform::gpu::PixelBuffer>> decoded;
        platform::media::SequentialFrameReader reader(sourceClip());
        std::ofstream raw(scratchFile("frames.bgra"), std::ios::binary);
        for (int index = 0; index < distinctEncodeFrames; ++index) {
            auto frame = reader.frame(static_cast<double>(index) / frameRate);
            const auto& pixels = *frame->pixels;
            for (int row = 0; row < pixels.height(); ++row) {
                raw.write(reinterpret_cast<const char*>(pixels.baseAddress()) + static_cast<std::ptrdiff_t>(row) * pixels.bytesPerRow(),
                    static_cast<std::streamsize>(pixels.width()) * 4);
            }
            decoded.push_back(frame->pixels);
        }
        return decoded;
    }();
    return frames;
}

void EncodeH264Medium(benchmark::State& state)
{
    const auto& frames = encodeSource();
    for (auto _ : state) {
        platform::media::MovieWriterSettings settings;
        settings.outputPath = scratchFile("ours.mov");
        settings.size = QSize(1920, 1080);
        settings.preset = "medium";
        settings.crf = 20;
        platform::media::MovieWriter writer(settings);
        for (int index = 0; index < encodeFrames; ++index) {
            const auto& frame = frames[static_cast<std::size_t>(index % distinctEncodeFrames)];
            while (!writer.appendVideoFrame(frame, static_cast<double>(index) / frameRate)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        writer.finish();
    }
    state.counters["frames_per_second"]
        = benchmark::Counter(static_cast<double>(encodeFrames) * state.iterations(), benchmark::Counter::kIsRate);
    // After the timed loop: the command line's run is measured on its own.
    const double command = runSeconds("ffmpeg -v error -y -f rawvideo -pix_fmt bgra -s 1920x1080 -r 30 -stream_loop "
        + std::to_string(encodeFrames / distinctEncodeFrames - 1) + " -i '" + scratchFile("frames.bgra").string()
        + "' -frames:v " + std::to_string(encodeFrames) + " -c:v libx264 -preset medium -crf 20 -pix_fmt yuv420p '"
        + scratchFile("theirs.mov").string() + "'");
    state.counters["ffmpeg_seconds"] = command;
}

BENCHMARK(DecodeToFrames)->Arg(0)->Name("DecodeH264_1080p30_10s_toBGRA")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(DecodeToFrames)->Arg(1)->Name("DecodeH264_1080p30_10s_toTextures")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(EncodeH264Medium)->Name("EncodeH264_300x1080p_medium_crf20")->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// Adds the ratio (command line time / ours per run) to each result that measured the command line.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> withRatio = runs;
        for (auto& run : withRatio) {
            const auto command = run.counters.find("ffmpeg_seconds");
            if (command != run.counters.end() && run.iterations > 0) {
                const double ours = run.real_accumulated_time / static_cast<double>(run.iterations);
                run.counters["ratio"] = command->second.value / ours;
            }
        }
        ConsoleReporter::ReportRuns(withRatio);
    }
};

} // namespace

int main(int argc, char** argv)
{
    platform::gpu::prepareApplication();
    const QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
