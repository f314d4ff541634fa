#include "PromiseOutcome.hpp"
#include "RecordingTestHost.hpp"

#include <Record/CountdownToolbarViewController.hpp>
#include <Record/RecordErrors.hpp>
#include <Record/RecordingClosing.hpp>
#include <Record/RecordingErrors.hpp>

#include <Common/LocalizedString.hpp>

#include <IdleWorkerTestSupport.hpp>
#include <Model/Seekable.hpp>
#include <Model/VideoElement.hpp>
#include <SequentialVideoReader/PixelBufferProvider.hpp>
#include <Worker/VideoElementWorker.hpp>
#include <Worker/WorkerServices.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace record {
namespace {

using platform::async::Promise;
using testing::RecordingTestHost;
using testing::ShownAlerts;

// Resources that cannot be loaded.
class FailingLoadable final : public model::Loadable {
public:
    QUuid id() const override { return id_; }
    model::LoadStatus loadStatus() const override { return model::LoadStatus::notLoaded; }
    bool flag() const override { return flag_; }
    void setFlag(bool flag) override { flag_ = flag; }
    Promise<model::LoadResult> load(bool) override
    {
        return Promise<model::LoadResult>::rejected(std::runtime_error("load failed"));
    }
    void loadSync() override { throw std::runtime_error("load failed"); }
    void unload() override { }
    Promise<std::shared_ptr<model::Loadable>> loadedCopy() override
    {
        return Promise<std::shared_ptr<model::Loadable>>::rejected(std::runtime_error("load failed"));
    }

private:
    QUuid id_ = QUuid::createUuid();
    bool flag_ = false;
};

// A layer that notes where it was sought, fails the seek when asked to, and, when asked to, needs a resource that
// cannot be loaded.
class SeekableWorker final : public model::testing::IdleWorker, public model::Seekable {
public:
    void composedLoadables(const std::optional<QUuid>& owner, std::vector<model::ComposedLoadable>& loadables,
        double windowStart, double windowEnd) const override
    {
        if (failLoad) {
            loadables.push_back({ static_cast<std::int64_t>(std::floor(windowStart)),
                static_cast<std::int64_t>(std::ceil(windowEnd)), unloadable, owner.value_or(QUuid()) });
        }
    }
    void seek(double position, double) override { sought.push_back(position); }
    Promise<void> seekAsync(double position, double) override
    {
        sought.push_back(position);
        if (fail) {
            return Promise<void>::rejected(std::runtime_error("seek failed"));
        }
        return Promise<void>::resolved();
    }
    std::vector<double> sought;
    bool fail = false;
    bool failLoad = false;
    std::shared_ptr<FailingLoadable> unloadable = std::make_shared<FailingLoadable>();
};

// A movie that went away while a reader fed its layer: the layer cannot go back to a player of its own.
class GoneVideo final : public worker::StoredVideoSource {
public:
    Promise<std::filesystem::path> loadVideoAsset(const model::VideoElement&) override
    {
        return Promise<std::filesystem::path>::rejected(std::runtime_error("the movie is gone"));
    }
};

class NoFrames final : public sequential_video_reader::PixelBufferProvider {
public:
    std::shared_ptr<const platform::gpu::PixelBuffer> pixelBuffer(double) override { return nullptr; }
};

// The failure alert in English from the translations, whatever the error: never its code or what().
QString failed()
{
    return common::localizedString(QStringLiteral("alert.failure.title")) + QStringLiteral(": ")
        + common::localizedString(QStringLiteral("record.failure.message"));
}

struct Closing {
    std::shared_ptr<RecordingTestHost> host = std::make_shared<RecordingTestHost>();
    std::shared_ptr<SeekableWorker> layerWorker = std::make_shared<SeekableWorker>();
    worker::WorkerServices videoServices;
    ShownAlerts alerts;

    // With `readVideo`, a loaded video layer is fed by a reader whose movie then goes away.
    std::shared_ptr<testing::Outcome> run(std::exception_ptr keptError, bool readVideo = false)
    {
        model::testing::LayerFields fields;
        fields.worker = layerWorker;
        fields.duration = 120;
        std::vector<model::ComposedElement> layers { fields.make() };
        if (readVideo) {
            videoServices.storedVideos = std::make_shared<GoneVideo>();
            const model::VideoElement element(QUuid::createUuid(), QRectF(0, 0, 64, 48), 120, {});
            const auto video = worker::VideoElementWorker::create(QUuid::createUuid(), element, videoServices);
            (void)video->load(false);
            video->attachPixelBufferProvider(std::make_shared<NoFrames>(), 0, nullptr);
            model::testing::LayerFields videoFields;
            videoFields.element = element;
            videoFields.id = QUuid::createUuid();
            videoFields.worker = video;
            layers.push_back(videoFields.make());
        }
        auto document = testing::documentOf(std::move(layers), 30);
        auto memory = std::make_shared<memory_manager::MemoryManager>();
        memory->setComposition(document.composition);
        const auto outcome = testing::watch(
            runClosingStage(host, std::move(document), memory, std::move(keptError), alerts.presenter()));
        EXPECT_TRUE(testing::waitUntil([&] { return outcome->settled; }));
        return outcome;
    }
};

TEST(RecordingClosingTest, EachStepInOrderThenTheHostFinishesAndTheKeptErrorShows)
{
    const std::vector<std::string> allSteps { "canvasToViewToRendererTransform", "setRenderer", "hidePreview",
        "recordingDidFinish" };
    enum class Failing { nothing, detach, load, seek, hidePreview };
    const struct {
        const char* name;
        Failing failing;
        std::exception_ptr keptError;
        std::vector<std::string> calls;
        std::vector<QString> alerts;
    } cases[] = {
        { "clean", Failing::nothing, nullptr, allSteps, {} },
        { "kept error", Failing::nothing, std::make_exception_ptr(GifException(GifError::finalizeImageFailed)),
            allSteps, { failed() } },
        { "cancelled GIF", Failing::nothing, std::make_exception_ptr(GifException(GifError::canceled)), allSteps, {} },
        { "cancelled export", Failing::nothing, std::make_exception_ptr(RecordException(RecordError::canceled)),
            allSteps, {} },
        { "cancelled countdown", Failing::nothing,
            std::make_exception_ptr(RecordVideoToolbarException(RecordVideoToolbarError::countdownCanceled)), allSteps,
            {} },
        // A failing step skips the ones after it; the host still finishes, and only the kept error shows.
        { "reader cannot be detached", Failing::detach,
            std::make_exception_ptr(RecordVideoException(RecordVideoError::writerFailed)), { "recordingDidFinish" },
            { failed() } },
        { "memory cannot load", Failing::load, nullptr, { "recordingDidFinish" }, {} },
        { "seek fails", Failing::seek, std::make_exception_ptr(GifException(GifError::compilerTooSlow)),
            { "recordingDidFinish" }, { failed() } },
        { "host cannot restore", Failing::hidePreview, nullptr, allSteps, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Closing closing;
        closing.layerWorker->failLoad = c.failing == Failing::load;
        closing.layerWorker->fail = c.failing == Failing::seek;
        closing.host->failHidePreview = c.failing == Failing::hidePreview;
        const auto outcome = closing.run(c.keptError, c.failing == Failing::detach);
        EXPECT_TRUE(outcome->fulfilled);
        EXPECT_EQ(closing.host->calls, c.calls);
        EXPECT_EQ(closing.alerts.messages, c.alerts);
        // The playhead, not the last recorded frame, is sought and drawn.
        const bool seekReached = c.failing != Failing::detach && c.failing != Failing::load;
        EXPECT_EQ(closing.layerWorker->sought, seekReached ? std::vector<double> { 30 } : std::vector<double> {});
    }
}

TEST(RecordingClosingTest, AHostGoneBeforeTheEndHearsNothingButTheErrorStillShows)
{
    Closing closing;
    std::weak_ptr<RecordingTestHost> weakHost = closing.host;
    model::testing::LayerFields fields;
    fields.worker = closing.layerWorker;
    auto outcome = testing::watch(runClosingStage(weakHost, testing::documentOf({ fields.make() }, 30),
        std::make_shared<memory_manager::MemoryManager>(),
        std::make_exception_ptr(RecordVideoException(RecordVideoError::writerFailed)), closing.alerts.presenter()));
    closing.host.reset();
    EXPECT_TRUE(testing::waitUntil([&] { return outcome->settled; }));
    EXPECT_TRUE(outcome->fulfilled);
    EXPECT_EQ(closing.alerts.messages, std::vector<QString> { failed() });
}

} // namespace
} // namespace record
