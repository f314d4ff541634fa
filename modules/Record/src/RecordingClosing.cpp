#include "Record/RecordingClosing.hpp"

#include "Record/CountdownToolbarViewController.hpp"
#include "Record/RecordErrors.hpp"
#include "Record/RecordingErrors.hpp"

#include "PreviewAlerts.hpp"

#include <Worker/CompositionWorker.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/VideoElementWorker.hpp>

#include <Common/Alert.hpp>
#include <Common/LocalizedString.hpp>

#include <Model/VideoLayerPlacement.hpp>

#include <platform/errors/ExceptionMessage.hpp>
#include <platform/ui/KeyWindow.hpp>

#include <cstdio>

namespace record {

using platform::async::Promise;

namespace {

template <typename Code> bool hasCode(const std::exception_ptr& error, Code code)
{
    try {
        std::rethrow_exception(error);
    } catch (const platform::errors::CodedException<Code>& coded) {
        return coded.code() == code;
    } catch (...) {
        return false;
    }
}

} // namespace

bool isCancellation(const std::exception_ptr& error)
{
    return error
        && (hasCode(error, GifError::canceled) || hasCode(error, RecordError::canceled)
            || hasCode(error, RecordVideoToolbarError::countdownCanceled));
}

std::unique_ptr<QMessageBox> failureAlert(const std::exception_ptr& error)
{
    return common::failureAlert(record_keys::recordingFailure, QStringLiteral("Recording failed"), error);
}

AlertPresenter keyWindowAlertPresenter()
{
    return [](std::unique_ptr<QMessageBox> alert) {
        if (QWidget* window = platform::ui::keyWindow()) {
            alert->setParent(window, alert->windowFlags());
            alert->setWindowModality(Qt::WindowModal);
        }
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert.release()->open();
    };
}

Promise<std::vector<model::LoadResult>> prepareMemoryAtPlayhead(
    memory_manager::MemoryManager& memoryManager, const model::CompositionDocument& document)
{
    memoryManager.stopPlaying();
    return memoryManager.prepare(static_cast<double>(document.playheadTick));
}

Promise<void> settleAtPlayhead(memory_manager::MemoryManager& memoryManager, const model::CompositionDocument& document)
{
    auto composition = std::make_shared<const model::Composition>(document.composition);
    const auto playhead = static_cast<double>(document.playheadTick);
    return prepareMemoryAtPlayhead(memoryManager, document)
        .then([composition, playhead](const std::vector<model::LoadResult>&) {
            auto worker = std::make_shared<worker::CompositionWorker>(*composition);
            return worker->seekAsync(playhead, 0).then([worker] {});
        });
}

void renderCompositionFrame(const model::CompositionDocument& document, RecordAndCaptureClient& host, double tick)
{
    worker::FrameRequest request;
    request.parentTransform = host.canvasToViewToRendererTransform();
    request.opacity = 1;
    if (auto renderer = worker::makeCompositionRenderer(document.composition, request, tick)) {
        host.setRenderer(std::move(renderer));
    }
}

Promise<void> restoreHostToolViews(RecordAndCaptureClient& host)
{
    return host.hidePreview();
}

Promise<void> detachPixelBufferProviders(const model::Composition& composition)
{
    std::vector<Promise<void>> detaching;
    for (const auto& placement : model::videoLayerPlacements(composition)) {
        if (const auto video = std::dynamic_pointer_cast<worker::VideoElementWorker>(placement.layer.worker)) {
            detaching.push_back(video->detachPixelBufferProvider());
        }
    }
    return Promise<void>::all(std::move(detaching));
}

Promise<void> runClosingStage(std::weak_ptr<RecordAndCaptureClient> client, model::CompositionDocument document,
    std::shared_ptr<memory_manager::MemoryManager> memoryManager, std::exception_ptr keptError,
    AlertPresenter presentAlert)
{
    auto shared = std::make_shared<model::CompositionDocument>(std::move(document));
    const auto hostOrThrow = [client] {
        auto host = client.lock();
        if (!host) {
            throw RecordVideoException(RecordVideoError::nilClient);
        }
        return host;
    };
    return detachPixelBufferProviders(shared->composition)
        .then([memoryManager, shared] { return settleAtPlayhead(*memoryManager, *shared); })
        .then([shared, hostOrThrow] {
            renderCompositionFrame(*shared, *hostOrThrow(), static_cast<double>(shared->playheadTick));
        })
        .then([hostOrThrow] { return restoreHostToolViews(*hostOrThrow()); })
        .recover([](std::exception_ptr error) {
            // A closing step that fails is not the recording's error: the console has it.
            if (const std::optional<std::string> message = platform::errors::messageOf(error)) {
                std::fprintf(stderr, "Closing a recording: %s\n", message->c_str());
            }
        })
        .then([client, keptError, presentAlert] {
            if (const auto host = client.lock()) {
                host->recordingDidFinish();
            }
            if (keptError && !isCancellation(keptError) && presentAlert) {
                presentAlert(failureAlert(keptError));
            }
        });
}

} // namespace record
