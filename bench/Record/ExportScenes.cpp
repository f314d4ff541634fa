#include "ExportScenes.hpp"

#include <QPoint>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace export_bench {

namespace {

std::string sizeText(QSize size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }

std::string seconds(const Scene& scene) { return std::to_string(static_cast<double>(scene.frames) / scene.frameRate); }

// How a generated clip is stored.
struct ClipFormat {
    std::string pixelFormat = "yuv420p";
    std::string matrix = "bt709";
    bool tagged = true;
};

const std::vector<std::string>& bt709Tags()
{
    static const std::vector<std::string> tags { "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc",
        "bt709" };
    return tags;
}

std::filesystem::path generatedClip(const std::filesystem::path& folder, const std::string& name, const Scene& scene,
    const std::string& graph, const ClipFormat& format = {})
{
    const auto path = folder / (name + "-" + std::to_string(scene.frames) + ".mp4");
    if (!std::filesystem::exists(path)) {
        const auto partial = folder / ("partial-" + path.filename().string());
        std::vector<std::string> command { "ffmpeg", "-v", "error", "-y", "-filter_complex",
            graph + ",scale=out_color_matrix=" + format.matrix + ":out_range=tv,format=" + format.pixelFormat, "-c:v",
            "libx264", "-preset", "fast", "-crf", "18" };
        if (format.tagged) {
            command.insert(command.end(), bt709Tags().begin(), bt709Tags().end());
        }
        command.push_back(partial.string());
        if (runCommand(command) == 0) {
            std::filesystem::rename(partial, path);
        }
    }
    return path;
}

// The background's own size: the movie's, or 720p for the one drawn up to it.
QSize backgroundSize(const Scene& scene)
{
    return scene.background == Background::scaledFrom720p ? QSize(1280, 720) : scene.size;
}

// One encoder thread a core from 1080p up, fewer in proportion to the area below, as the offline movie writer.
int exportEncoderThreads(QSize size)
{
    const double share = std::min(1.0, size.width() * static_cast<double>(size.height()) / (1920.0 * 1080.0));
    const auto cores = static_cast<double>(std::max(1U, std::thread::hardware_concurrency()));
    return std::max(1, static_cast<int>(std::ceil(cores * share)));
}

std::vector<std::string> encoderArguments(const std::filesystem::path& output)
{
    std::vector<std::string> arguments { "-c:v", "libx264", "-preset", "medium", "-crf", "20", "-pix_fmt", "yuv420p" };
    arguments.insert(arguments.end(), bt709Tags().begin(), bt709Tags().end());
    arguments.push_back(output.string());
    return arguments;
}

} // namespace

std::string Scene::name() const
{
    std::string text = std::to_string(keyedLayers) + (layout == Layout::scaled ? " scaled" : "") + " layers "
        + sizeText(size) + " " + std::to_string(frames) + " frames";
    if (keyedLayers > 1) {
        text += clips == KeyedClips::shared ? " SharedClip" : " DistinctClips";
    }
    switch (background) {
    case Background::plain:
        return text;
    case Background::full444:
        return text + " background 4:4:4";
    case Background::untaggedBt601:
        return text + " background untagged BT.601";
    case Background::scaledFrom720p:
        return text + " background from 720p";
    }
    return text;
}

double ffmpegDistance(float ours) { return ours * 224.0 / (255.0 * std::sqrt(2.0)); }

// Moving detail over the whole frame.
std::filesystem::path backgroundClip(const std::filesystem::path& folder, const Scene& scene)
{
    const QSize size = backgroundSize(scene);
    const std::string graph = "testsrc2=size=" + sizeText(size) + ":rate=" + std::to_string(scene.frameRate)
        + ":duration=" + seconds(scene);
    const std::string name = "background-" + sizeText(size);
    switch (scene.background) {
    case Background::plain:
    case Background::scaledFrom720p:
        return generatedClip(folder, name, scene, graph);
    case Background::full444:
        return generatedClip(folder, name + "-444", scene, graph, { "yuv444p", "bt709", true });
    case Background::untaggedBt601:
        return generatedClip(folder, name + "-untagged601", scene, graph, { "yuv420p", "bt601", false });
    }
    return {};
}

namespace {

// A moving picture in front of a green screen, `scene` giving the clip's size and length.
std::filesystem::path greenScreen(const std::filesystem::path& folder, const std::string& name, const Scene& scene,
    const std::string& subjectSource, int subjectSide, QPoint start, int pixelsPerSecond, const ClipFormat& format)
{
    const std::string rate = ":rate=" + std::to_string(scene.frameRate) + ":duration=" + seconds(scene);
    return generatedClip(folder, name, scene,
        "color=c=0x00FF00:size=" + sizeText(scene.size) + rate + "[screen];" + subjectSource
            + "=size=" + std::to_string(subjectSide) + "x" + std::to_string(subjectSide) + rate
            + "[subject];[screen][subject]overlay=x=" + std::to_string(start.x()) + "+"
            + std::to_string(pixelsPerSecond) + "*t:y=" + std::to_string(start.y()) + ":shortest=1",
        format);
}

std::filesystem::path sharedGreenScreen(const std::filesystem::path& folder, const Scene& scene)
{
    return greenScreen(folder, "greenscreen-" + sizeText(scene.size), scene, "testsrc", scene.size.height() * 2 / 3,
        { scene.size.width() / 10, scene.size.height() / 6 }, scene.size.width() / 32, {});
}

// The green screen of the keyed layer `index` when each has its own.
std::filesystem::path distinctGreenScreen(const std::filesystem::path& folder, const Scene& scene, int index)
{
    static const std::string subjects[]
        = { "testsrc", "testsrc2", "smptehdbars", "rgbtestsrc", "gradients", "smptebars", "yuvtestsrc", "pal75bars" };
    Scene clip = scene;
    clip.size = keyedClipSize(scene, index);
    clip.frames = scene.frames + index * scene.frameRate / 2;
    const ClipFormat format { index == 1 ? "yuv444p" : "yuv420p", "bt709", true };
    const int width = clip.size.width();
    const int height = clip.size.height();
    return greenScreen(folder, "greenscreen-layer" + std::to_string(index) + "-" + sizeText(clip.size), clip,
        subjects[index % std::size(subjects)], height * (2 + index % 3) / 6 / 2 * 2,
        { width * (index % 4) / 5, height * (index % 3) / 6 }, width / 32 * (1 + index % 3), format);
}

} // namespace

QSize keyedClipSize(const Scene& scene, int index)
{
    return scene.clips == KeyedClips::distinct && index == 2 ? QSize(1280, 720) : scene.size;
}

std::vector<std::filesystem::path> keyedClips(const std::filesystem::path& folder, const Scene& scene)
{
    std::vector<std::filesystem::path> clips;
    for (int index = 0; index < scene.keyedLayers; ++index) {
        clips.push_back(scene.clips == KeyedClips::shared
                ? (index == 0 ? sharedGreenScreen(folder, scene) : clips.front())
                : distinctGreenScreen(folder, scene, index));
    }
    return clips;
}

std::vector<std::string> ffmpegExportCommand(
    const Scene& scene, const std::filesystem::path& folder, const std::filesystem::path& output)
{
    std::vector<std::string> command { "ffmpeg", "-v", "error", "-y", "-i", backgroundClip(folder, scene).string() };
    std::string graph;
    std::string below = "[0:v]";
    if (scene.background == Background::scaledFrom720p) {
        graph += below + "scale=" + std::to_string(scene.size.width()) + ":" + std::to_string(scene.size.height())
            + "[bg];";
        below = "[bg]";
    }
    const auto clips = keyedClips(folder, scene);
    const bool shared = scene.clips == KeyedClips::shared;
    for (std::size_t index = 0; index < (shared ? std::min<std::size_t>(1, clips.size()) : clips.size()); ++index) {
        command.insert(command.end(), { "-i", clips[index].string() });
    }
    // A shared clip is decoded once, keyed for each layer.
    if (shared && scene.keyedLayers > 1) {
        graph += "[1:v]split=" + std::to_string(scene.keyedLayers);
        for (int index = 1; index <= scene.keyedLayers; ++index) {
            graph += "[g" + std::to_string(index) + "]";
        }
        graph += ";";
    }
    // Green pure in BT.709 video range: Y 173, Cb 42, Cr 26.
    const std::string key = "chromakey=color=0xAD2A1A:yuv=1:similarity=" + std::to_string(ffmpegDistance(keyThreshold))
        + ":blend=" + std::to_string(ffmpegDistance(keySmoothing));
    const int halfWidth = scene.size.width() / 2;
    const int halfHeight = scene.size.height() / 2;
    for (int index = 1; index <= scene.keyedLayers; ++index) {
        const std::string n = std::to_string(index);
        std::string layer = (shared ? (scene.keyedLayers > 1 ? "[g" + n + "]" : "[1:v]") : "[" + n + ":v]") + key;
        std::string position;
        if (scene.layout == Layout::fullFrame && keyedClipSize(scene, index - 1) != scene.size) {
            layer += ",scale=" + std::to_string(scene.size.width()) + ":" + std::to_string(scene.size.height());
        }
        if (scene.layout == Layout::scaled) {
            const int quarter = (index - 1) % 4;
            layer += ",scale=" + std::to_string(halfWidth) + ":" + std::to_string(halfHeight);
            position
                = "=x=" + std::to_string(quarter % 2 * halfWidth) + ":y=" + std::to_string(quarter / 2 * halfHeight);
        }
        graph += layer + "[k" + n + "];" + below + "[k" + n + "]overlay" + position + "[o" + n + "];";
        below = "[o" + n + "]";
    }
    if (graph.empty()) {
        command.insert(command.end(), { "-map", "0:v" });
    } else {
        graph.pop_back();
        command.insert(command.end(), { "-filter_complex", graph, "-map", below });
    }
    // The overlays run to the longest input; the movie is the composition's length.
    command.insert(command.end(), { "-frames:v", std::to_string(scene.frames) });
    const auto encoder = encoderArguments(output);
    command.insert(command.end(), encoder.begin(), encoder.end());
    return command;
}

std::vector<std::string> encoderFloorCommand(
    const Scene& scene, const std::filesystem::path& frames, const std::filesystem::path& output)
{
    std::vector<std::string> command { "ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "yuv420p",
        "-video_size", sizeText(scene.size), "-framerate", std::to_string(scene.frameRate), "-i", frames.string(),
        "-threads", std::to_string(exportEncoderThreads(scene.size)) };
    const auto encoder = encoderArguments(output);
    command.insert(command.end(), encoder.begin(), encoder.end());
    return command;
}

std::vector<std::string> rawFramesCommand(const std::filesystem::path& movie, const std::filesystem::path& frames)
{
    return { "ffmpeg", "-v", "error", "-y", "-i", movie.string(), "-f", "rawvideo", "-pix_fmt", "yuv420p",
        frames.string() };
}

std::vector<std::string> decodersAloneCommand(const Scene& scene, const std::filesystem::path& folder)
{
    std::vector<std::string> command { "ffmpeg", "-v", "error", "-threads", "1", "-i",
        backgroundClip(folder, scene).string() };
    std::vector<std::string> streams { "-map", "0:v" };
    const auto clips = keyedClips(folder, scene);
    const std::size_t decoded
        = scene.clips == KeyedClips::shared ? std::min<std::size_t>(1, clips.size()) : clips.size();
    for (std::size_t index = 0; index < decoded; ++index) {
        command.insert(command.end(), { "-threads", "1", "-i", clips[index].string() });
        streams.insert(streams.end(), { "-map", std::to_string(index + 1) + ":v" });
    }
    command.insert(command.end(), streams.begin(), streams.end());
    command.insert(command.end(), { "-f", "null", "-" });
    return command;
}

std::vector<std::string> exportToolCommand(const std::filesystem::path& tool, const Scene& scene,
    const std::filesystem::path& folder, const std::filesystem::path& output)
{
    std::vector<std::string> command { tool.string(), std::to_string(scene.keyedLayers),
        scene.layout == Layout::scaled ? "scaled" : "full", std::to_string(scene.size.width()),
        std::to_string(scene.size.height()), std::to_string(scene.frames),
        scene.clips == KeyedClips::shared ? "shared" : "distinct", folder.string(), output.string() };
    if (scene.background != Background::plain) {
        command.push_back(backgroundClip(folder, scene).string());
    }
    return command;
}

int runCommand(const std::vector<std::string>& command) { return runMeasured(command).exitCode; }

} // namespace export_bench
