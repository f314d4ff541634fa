#pragma once

#include "MeasuredProcess.hpp"

// The compositions the export benchmarks write, the generated clips they play, and the ffmpeg command line that
// does the same work: green-screen video layers keyed over a background video, written as H.264 at preset medium,
// CRF 20. Beside them, x264 alone encoding the finished frames at the export's settings: the floor both stand on.

#include <QSize>

#include <filesystem>
#include <string>
#include <vector>

namespace export_bench {

enum class Layout {
    fullFrame, // every layer covers the frame
    scaled, // the keyed layers at half size, one to a quarter of the frame
};

enum class Background {
    plain, // 4:2:0, BT.709 and tagged so, the movie's size: nothing changes it, so it is passed through
    full444, // the same in 4:4:4, which has to be drawn
    untaggedBt601, // BT.601 samples without colour tags, as ffmpeg writes RGB sources
    scaledFrom720p, // a 1280 x 720 clip drawn up to the movie's size
};

enum class KeyedClips {
    shared, // every keyed layer plays the same green screen: decoded once by either tool
    distinct, // a clip of its own for each layer, differing in content, length, chroma format and size
};

struct Scene {
    int keyedLayers = 1;
    Layout layout = Layout::fullFrame;
    Background background = Background::plain;
    KeyedClips clips = KeyedClips::shared;
    QSize size { 1920, 1080 };
    int frames = 300;
    int frameRate = 30;

    [[nodiscard]] std::string name() const;
};

// The key both tools use. Ours measures the distance between the pixel's and the key's chroma (Cb, Cr from
// full-range RGB, each in -0.5...0.5); ffmpeg's chromakey measures it between 8-bit video-range U, V samples
// (224 steps for the same span) and divides by 255 * sqrt(2). One unit of ours is 224 / (255 * sqrt(2)) = 0.621
// of ffmpeg's, so similarity = 0.621 * threshold and blend = 0.621 * smoothing. The key colour is given to ffmpeg
// as the clip's own video-range samples of pure green, which its RGB form would miss by 11 and 13 steps.
constexpr float keyThreshold = 0.2F;
constexpr float keySmoothing = 0.1F;
double ffmpegDistance(float ours);

// Clips made once in `folder`: the background of the scene's kind and the scene's length, and the green screen
// of each keyed layer, all BT.709 and tagged so. Shared: one clip, the scene's size and length, 4:2:0. Distinct:
// a moving picture of its own on each, at least the scene's length and each longer than the one before, 4:2:0
// but for the second layer's 4:4:4 and the third's 1280 x 720, drawn up to the movie's size.
std::filesystem::path backgroundClip(const std::filesystem::path& folder, const Scene& scene);
std::vector<std::filesystem::path> keyedClips(const std::filesystem::path& folder, const Scene& scene);
// The size of a keyed layer's clip (index from 0).
QSize keyedClipSize(const Scene& scene, int index);

// The ffmpeg command line writing the scene to `output`, as an argument list (program first): the best one for the
// work, so a green screen shared by the keyed layers is decoded once and split, as the export decodes it once, and
// a clip smaller than the movie is keyed before it is scaled up.
std::vector<std::string> ffmpegExportCommand(
    const Scene& scene, const std::filesystem::path& folder, const std::filesystem::path& output);

// The encoder alone: ffmpeg reading an export's finished frames as raw 4:2:0 (`frames`, see rawFramesCommand) and
// encoding them with libx264 at the export's settings, its thread count included.
std::vector<std::string> encoderFloorCommand(
    const Scene& scene, const std::filesystem::path& frames, const std::filesystem::path& output);
// Decodes a written movie into raw 4:2:0 frames for the floor.
std::vector<std::string> rawFramesCommand(const std::filesystem::path& movie, const std::filesystem::path& frames);
// The scene's clips decoded into nothing, one thread each as the export's readers decode them: the work that the
// floor, reading raw frames, does not do.
std::vector<std::string> decodersAloneCommand(const Scene& scene, const std::filesystem::path& folder);

// The export tool's arguments for the scene (program first): the tool writes it with the offline movie writer.
std::vector<std::string> exportToolCommand(const std::filesystem::path& tool, const Scene& scene,
    const std::filesystem::path& folder, const std::filesystem::path& output);

using bench_support::ProcessCost;
using bench_support::runMeasured;

// Runs a command; its exit code, or -1 when it could not start or was killed.
int runCommand(const std::vector<std::string>& command);

} // namespace export_bench
