#include "PromiseOutcome.hpp"
#include "RecordingTestHost.hpp"

#include <Record/CountdownToolbarViewController.hpp>
#include <Record/RecordErrors.hpp>
#include <Record/RecordingClosing.hpp>
#include <Record/RecordingErrors.hpp>

#include <Common/LocalizedString.hpp>

#include <IdleWorkerTestSupport.hpp>
#include <Model/Seekable.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace record {
namespace {

using platform::async::Promise;
using testing::RecordingTestHost;
using testing::ShownAlerts;

// A layer that notes where it was sought and fails the seek when asked to.
class SeekableWorker final : public model::testing::IdleWorker, public model::Seekable {
public:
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
};

QString failed(const char* error)
{
    return common::localizedString(QStringLiteral("alert.failure.title")) + QStringLiteral(": ") + QLatin1String(error);
}

struct Closing {
    std::shared_ptr<RecordingTestHost> host = std::make_shared<RecordingTestHost>();
    std::shared_ptr<SeekableWorker> layerWorker = std::make_shared<SeekableWorker>();
    ShownAlerts alerts;

    std::shared_ptr<testing::Outcome> run(std::exception_ptr keptError)
    {
        model::testing::LayerFields fields;
        fields.worker = layerWorker;
        fields.duration = 120;
        auto document = testing::documentOf({ fields.make() }, 30);
        const auto outcome = testing::watch(runClosingStage(host, std::move(document),
            std::make_shared<memory_manager::MemoryManager>(), std::move(keptError), alerts.presenter()));
        EXPECT_TRUE(testing::waitUntil([&] { return outcome->settled; }));
        return outcome;
    }
};

TEST(RecordingClosingTest, EachStepInOrderThenTheHostFinishesAndTheKeptErrorShows)
{
    const struct {
        const char* name;
        bool failSeek;
        bool failHidePreview;
        std::exception_ptr keptError;
        std::vector<std::string> calls;
        std::vector<QString> alerts;
    } cases[] = {
        { "clean", false, false, nullptr,
            { "canvasToViewToRendererTransform", "setRenderer", "hidePreview", "recordingDidFinish" }, {} },
        { "kept error", false, false, std::make_exception_ptr(GifException(GifError::finalizeImageFailed)),
            { "canvasToViewToRendererTransform", "setRenderer", "hidePreview", "recordingDidFinish" },
            { failed("GifError.finalizeImageFailed") } },
        { "cancelled GIF", false, false, std::make_exception_ptr(GifException(GifError::canceled)),
            { "canvasToViewToRendererTransform", "setRenderer", "hidePreview", "recordingDidFinish" }, {} },
        { "cancelled export", false, false, std::make_exception_ptr(RecordException(RecordError::canceled)),
            { "canvasToViewToRendererTransform", "setRenderer", "hidePreview", "recordingDidFinish" }, {} },
        { "cancelled countdown", false, false,
            std::make_exception_ptr(RecordVideoToolbarException(RecordVideoToolbarError::countdownCanceled)),
            { "canvasToViewToRendererTransform", "setRenderer", "hidePreview", "recordingDidFinish" }, {} },
        { "seek fails", true, false, std::make_exception_ptr(GifException(GifError::compilerTooSlow)),
            { "recordingDidFinish" }, { failed("GifError.compilerTooSlow") } },
        { "host cannot restore", false, true, nullptr,
            { "canvasToViewToRendererTransform", "setRenderer", "hidePreview", "recordingDidFinish" }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Closing closing;
        closing.layerWorker->fail = c.failSeek;
        closing.host->failHidePreview = c.failHidePreview;
        const auto outcome = closing.run(c.keptError);
        EXPECT_TRUE(outcome->fulfilled);
        EXPECT_EQ(closing.host->calls, c.calls);
        EXPECT_EQ(closing.alerts.messages, c.alerts);
        // The playhead, not the last recorded frame, is sought and drawn.
        EXPECT_EQ(closing.layerWorker->sought, std::vector<double> { 30 });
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
    EXPECT_EQ(closing.alerts.messages, std::vector<QString> { failed("RecordVideoError.writerFailed") });
}

} // namespace
} // namespace record
