#include "Record/GifFrameWriter.hpp"

#include "Record/RecordingErrors.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>

#include <atomic>
#include <cstdio>
#include <exception>

namespace record {

using platform::async::MainQueue;
using platform::async::Promise;

struct GifFrameWriter::State {
    platform::media::GifWriterSettings settings;
    std::unique_ptr<platform::media::GifWriter> writer;
    platform::async::SerialQueue queue { "com.plumo.plumo3.GifFrameWriter" };
    std::atomic<int> waiting { 0 };
    std::atomic<int> appended { 0 };
    // Written on the queue, read on the main thread after the queue has drained.
    std::exception_ptr failure;
};

GifFrameWriter::GifFrameWriter(
    platform::media::GifWriterSettings settings, std::optional<platform::async::SerialQueue> queue)
    : state_(std::make_shared<State>())
{
    state_->settings = settings;
    if (queue) {
        state_->queue = std::move(*queue);
    }
    try {
        state_->writer = std::make_unique<platform::media::GifWriter>(std::move(settings));
    } catch (const std::exception& error) {
        throw GifException(GifError::createImageFailed, std::string(error.what()));
    }
}

GifFrameWriter::~GifFrameWriter()
{
    // An unfinished GIF leaves nothing behind; the queue keeps the state until it is done.
    state_->queue.async([state = state_] {
        if (state->writer) {
            state->writer->cancel();
        }
    });
}

const platform::media::GifWriterSettings& GifFrameWriter::settings() const
{
    return state_->settings;
}

int GifFrameWriter::framesPerSecond() const
{
    return std::max(1, 100 / std::max(1, state_->settings.frameDelayCentiseconds));
}

void GifFrameWriter::append(std::shared_ptr<const platform::gpu::PixelBuffer> frame)
{
    ++state_->waiting;
    ++state_->appended;
    state_->queue.async([state = state_, frame = std::move(frame)] {
        try {
            if (!state->failure) {
                state->writer->appendFrame(*frame);
            }
        } catch (...) {
            state->failure = std::current_exception();
        }
        --state->waiting;
    });
}

int GifFrameWriter::waitingFrameCount() const
{
    return state_->waiting.load();
}

int GifFrameWriter::appendedFrameCount() const
{
    return state_->appended.load();
}

Promise<std::filesystem::path> finishGifWriter(const std::shared_ptr<GifFrameWriter>& writer, GifWriterStatus status)
{
    auto [promise, resolver] = Promise<std::filesystem::path>::pending();
    writer->state_->queue.async([state = writer->state_, status, resolver = resolver] {
        if (status != GifWriterStatus::finished) {
            state->writer->cancel();
            const auto error = status == GifWriterStatus::tooSlow ? GifError::compilerTooSlow : GifError::canceled;
            MainQueue::async([resolver, error] { resolver.reject(GifException(error)); });
            return;
        }
        try {
            if (state->failure) {
                std::rethrow_exception(state->failure);
            }
            auto path = state->writer->finish();
            MainQueue::async([resolver, path = std::move(path)] { resolver.fulfill(path); });
        } catch (const std::exception& error) {
            state->writer->cancel();
            std::string detail = error.what();
            MainQueue::async([resolver, detail = std::move(detail)] {
                resolver.reject(GifException(GifError::finalizeImageFailed, detail));
            });
        }
    });
    return promise;
}

} // namespace record
