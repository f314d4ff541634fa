// Writes one export scene with the offline movie writer, as a process of its own so that the benchmark measures its
// CPU time and peak memory the way it measures the ffmpeg command line's:
//   Record_export <keyed layers> full|scaled|drawn <width> <height> <frames> shared|distinct <clip folder> <output>
//       [background clip]
// ("drawn": full-frame layers, the background keyed by a colour none of its pixels has, so it is drawn, not passed
// through as it is. "shared": every keyed layer plays the same green screen; "distinct": each its own.)
// Prints the dropped frame count; exits non-zero when the export fails. Needs a display (scripts/with-display).
#include "ExportScenes.hpp"

#include <Record/OfflineMovieWriter.hpp>
#include <Worker/VideoElementWorker.hpp>

#include <Model/RenderingModel.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/Application.hpp>

#include <QApplication>

#include <cstdio>
#include <map>
#include <string>

namespace {

using platform::async::MainQueue;
using platform::async::Promise;

// A layer that stays where it is placed for the whole composition.
class Placed final : public model::RenderingModel {
public:
    Placed(std::int64_t ticks, QTransform placement)
        : ticks_(ticks)
        , placement_(placement)
    {
    }
    [[nodiscard]] model::RenderingModelType type() const override { return model::RenderingModelType::keyframe; }
    [[nodiscard]] std::int64_t duration() const override { return ticks_; }
    [[nodiscard]] QTransform transform(double) const override { return placement_; }
    [[nodiscard]] std::optional<std::pair<QTransform, float>> transformAndOpacity(double) const override
    {
        return std::pair { placement_, 1.0F };
    }
    [[nodiscard]] std::int64_t version() const override { return 0; }
    [[nodiscard]] bool isEqual(const model::RenderingModel& other) const override { return &other == this; }
    void hash(platform::hashing::Hasher&) const override { }

private:
    std::int64_t ticks_;
    QTransform placement_;
};

class ClipFiles final : public worker::StoredVideoSource {
public:
    Promise<std::filesystem::path> loadVideoAsset(const model::VideoElement& element) override
    {
        return Promise<std::filesystem::path>::resolved(paths.at(element.id()));
    }
    std::map<QUuid, std::filesystem::path> paths;
};

// Where a keyed layer sits: the whole frame, or one quarter of it at half size.
QTransform placement(const export_bench::Scene& scene, int keyedIndex)
{
    if (scene.layout == export_bench::Layout::fullFrame) {
        return {};
    }
    const int quarter = keyedIndex % 4;
    const double x = (quarter % 2 == 0 ? -0.25 : 0.25) * scene.size.width();
    const double y = (quarter / 2 == 0 ? -0.25 : 0.25) * scene.size.height();
    return QTransform::fromScale(0.5, 0.5) * QTransform::fromTranslate(x, y);
}

model::Composition sceneComposition(const export_bench::Scene& scene, const std::filesystem::path& folder,
    const std::filesystem::path& background, bool drawnBackground, ClipFiles& files,
    const worker::WorkerServices& services)
{
    // A hard key on a colour off the grey axis by a step: it keeps every pixel of a picture that lacks it exactly.
    const common::ChromaFilter keepingAll(true, QColor(1, 2, 3), 0.0F, 0.0F);
    const auto ticks = static_cast<std::int64_t>(scene.frames) * 60 / scene.frameRate;
    const QRectF bounds(QPointF(0, 0), QSizeF(scene.size));
    const common::ChromaFilter greenKey(
        true, QColor(0, 255, 0), export_bench::keyThreshold, export_bench::keySmoothing);
    const auto keyedClips = export_bench::keyedClips(folder, scene);
    std::vector<model::ComposedElement> layers;
    for (int index = 0; index <= scene.keyedLayers; ++index) {
        const bool keyed = index > 0;
        const model::VideoElement video(QUuid::createUuid(), bounds, static_cast<double>(ticks), {});
        files.paths[video.id()] = keyed ? keyedClips[static_cast<std::size_t>(index - 1)] : background;
        const auto key = keyed ? std::optional(greenKey) : drawnBackground ? std::optional(keepingAll) : std::nullopt;
        layers.emplace_back(1, key, std::nullopt, video,
            QUuid::createUuid(), false, index, nullptr, nullptr,
            std::make_shared<Placed>(ticks, keyed ? placement(scene, index - 1) : QTransform()), 0, std::nullopt, 0,
            worker::VideoElementWorker::create(QUuid::createUuid(), video, services));
    }
    const QRectF canvas(-scene.size.width() / 2.0, -scene.size.height() / 2.0, scene.size.width(), scene.size.height());
    return model::Composition(canvas, std::move(layers), QUuid::createUuid());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 9 && argc != 10) {
        std::fprintf(stderr,
            "usage: %s <keyed layers> full|scaled|drawn <width> <height> <frames> shared|distinct <clips> <output> "
            "[background]\n",
            argv[0]);
        return 2;
    }
    // GL starts only when a frame is drawn: a scene whose layers all pass through draws nothing.
    platform::gpu::prepareOffscreenApplication();
    const QApplication application(argc, argv);
    export_bench::Scene scene;
    scene.keyedLayers = std::stoi(argv[1]);
    scene.layout = std::string(argv[2]) == "scaled" ? export_bench::Layout::scaled : export_bench::Layout::fullFrame;
    scene.size = QSize(std::stoi(argv[3]), std::stoi(argv[4]));
    scene.frames = std::stoi(argv[5]);
    scene.clips
        = std::string(argv[6]) == "distinct" ? export_bench::KeyedClips::distinct : export_bench::KeyedClips::shared;
    const std::filesystem::path folder = argv[7];

    auto files = std::make_shared<ClipFiles>();
    worker::WorkerServices services; // video layers only: no image cache
    services.storedVideos = files;
    const std::filesystem::path background = argc == 10 ? argv[9] : export_bench::backgroundClip(folder, scene);
    const auto composition
        = sceneComposition(scene, folder, background, std::string(argv[2]) == "drawn", *files, services);
    record::OfflineMovieSettings settings;
    settings.outputPath = argv[8];
    settings.size = scene.size;
    settings.framesPerSecond = scene.frameRate;
    settings.crf = 20;
    settings.preset = "medium";

    record::OfflineMovieWriter writer(composition, settings,
        [files](const model::VideoElement& element) { return std::optional(files->paths.at(element.id())); });
    bool done = false;
    bool written = false;
    writer.write(std::make_shared<common::Canceler>())
        .then([&](const std::filesystem::path&) {
            written = true;
            done = true;
        })
        .catchError([&](const std::exception_ptr& error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& exception) {
                std::fprintf(stderr, "export failed: %s\n", exception.what());
            }
            done = true;
        });
    MainQueue::runUntil([&] { return done; }, std::chrono::hours(1));
    if (!written) {
        return 1;
    }
    std::printf("dropped %d\n", writer.droppedFrameCount());
    return 0;
}
