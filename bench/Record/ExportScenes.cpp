#include "ExportScenes.hpp"

#include <chrono>
#include <cmath>

namespace export_bench {

namespace {

std::string sizeText(QSize size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }

std::string seconds(const Scene& scene) { return std::to_string(static_cast<double>(scene.frames) / scene.frameRate); }

std::filesystem::path generatedClip(
    const std::filesystem::path& folder, const std::string& name, const Scene& scene, const std::string& graph)
{
    const auto path = folder / (name + "-" + sizeText(scene.size) + "-" + std::to_string(scene.frames) + ".mp4");
    if (!std::filesystem::exists(path)) {
        const auto partial = folder / ("partial-" + path.filename().string());
        const int status = runCommand({ "ffmpeg", "-v", "error", "-y", "-filter_complex",
            graph + ",scale=out_color_matrix=bt709:out_range=tv,format=yuv420p", "-c:v", "libx264", "-preset",
            "fast", "-crf", "18", "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709",
            partial.string() });
        if (status == 0) {
            std::filesystem::rename(partial, path);
        }
    }
    return path;
}

} // namespace

std::string Scene::name() const
{
    return std::to_string(keyedLayers) + (layout == Layout::scaled ? " scaled" : "") + " layers " + sizeText(size)
        + " " + std::to_string(frames) + " frames";
}

double ffmpegDistance(float ours) { return ours * 224.0 / (255.0 * std::sqrt(2.0)); }

// Moving detail over the whole frame.
std::filesystem::path backgroundClip(const std::filesystem::path& folder, const Scene& scene)
{
    return generatedClip(folder, "background", scene,
        "testsrc2=size=" + sizeText(scene.size) + ":rate=" + std::to_string(scene.frameRate)
            + ":duration=" + seconds(scene));
}

// A moving picture in front of a green screen.
std::filesystem::path greenScreenClip(const std::filesystem::path& folder, const Scene& scene)
{
    const int side = scene.size.height() * 2 / 3;
    return generatedClip(folder, "greenscreen", scene,
        "color=c=0x00FF00:size=" + sizeText(scene.size) + ":rate=" + std::to_string(scene.frameRate)
            + ":duration=" + seconds(scene) + "[screen];testsrc=size=" + std::to_string(side) + "x"
            + std::to_string(side) + ":rate=" + std::to_string(scene.frameRate) + ":duration=" + seconds(scene)
            + "[subject];[screen][subject]overlay=x=" + std::to_string(scene.size.width() / 10) + "+"
            + std::to_string(scene.size.width() / 32) + "*t:y=" + std::to_string(scene.size.height() / 6)
            + ":shortest=1");
}

std::vector<std::string> ffmpegExportCommand(
    const Scene& scene, const std::filesystem::path& folder, const std::filesystem::path& output)
{
    std::vector<std::string> command { "ffmpeg", "-v", "error", "-y", "-i", backgroundClip(folder, scene).string() };
    // Green pure in BT.709 video range: Y 173, Cb 42, Cr 26.
    const std::string key = "chromakey=color=0xAD2A1A:yuv=1:similarity=" + std::to_string(ffmpegDistance(keyThreshold))
        + ":blend=" + std::to_string(ffmpegDistance(keySmoothing));
    const int halfWidth = scene.size.width() / 2;
    const int halfHeight = scene.size.height() / 2;
    std::string graph;
    std::string below = "[0:v]";
    for (int index = 1; index <= scene.keyedLayers; ++index) {
        command.insert(command.end(), { "-i", greenScreenClip(folder, scene).string() });
        const std::string n = std::to_string(index);
        std::string layer = "[" + n + ":v]" + key;
        std::string position;
        if (scene.layout == Layout::scaled) {
            const int quarter = (index - 1) % 4;
            layer += ",scale=" + std::to_string(halfWidth) + ":" + std::to_string(halfHeight);
            position = "=x=" + std::to_string(quarter % 2 * halfWidth) + ":y=" + std::to_string(quarter / 2 * halfHeight);
        }
        graph += layer + "[k" + n + "];" + below + "[k" + n + "]overlay" + position + "[o" + n + "];";
        below = "[o" + n + "]";
    }
    graph.pop_back();
    command.insert(command.end(),
        { "-filter_complex", graph, "-map", below, "-c:v", "libx264", "-preset", "medium", "-crf", "20", "-pix_fmt",
            "yuv420p", "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709", output.string() });
    return command;
}

std::vector<std::string> exportToolCommand(const std::filesystem::path& tool, const Scene& scene,
    const std::filesystem::path& folder, const std::filesystem::path& output)
{
    return { tool.string(), std::to_string(scene.keyedLayers), scene.layout == Layout::scaled ? "scaled" : "full",
        std::to_string(scene.size.width()), std::to_string(scene.size.height()), std::to_string(scene.frames),
        folder.string(), output.string() };
}

int runCommand(const std::vector<std::string>& command) { return runMeasured(command).exitCode; }

} // namespace export_bench
