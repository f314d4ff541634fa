#pragma once

#include <Record/RecordAndCaptureClient.hpp>

#include <MemoryManager/MemoryManager.hpp>
#include <Model/CompositionDocument.hpp>

#include <platform/async/Promise.hpp>

#include <QMessageBox>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace record {

// Presents an alert over the window of the recording (tests record it instead).
using AlertPresenter = std::function<void(std::unique_ptr<QMessageBox>)>;
// Over the key window, modal to it.
AlertPresenter keyWindowAlertPresenter();

// Stops the memory manager's playback and loads what the playhead needs, unloading the rest.
platform::async::Promise<std::vector<model::LoadResult>> prepareMemoryAtPlayhead(
    memory_manager::MemoryManager& memoryManager, const model::CompositionDocument& document);
// Loads what the playhead needs (as above) and brings every layer's frame to the playhead exactly.
platform::async::Promise<void> settleAtPlayhead(
    memory_manager::MemoryManager& memoryManager, const model::CompositionDocument& document);
// Hands the host the document's composition rendered at the tick through its canvas transform; a composition
// that yields no renderer leaves the host as it is.
void renderCompositionFrame(const model::CompositionDocument& document, RecordAndCaptureClient& host, double tick);
// The host takes the preview or recording toolbar down.
platform::async::Promise<void> restoreHostToolViews(RecordAndCaptureClient& host);
// The video layers at every depth go back from the recording's readers to their players.
platform::async::Promise<void> detachPixelBufferProviders(const model::Composition& composition);

// Hands the host back to the user after a recording: readers detached, memory prepared at the playhead, the
// playhead frame drawn, the host's tool views restored. A failing step skips the ones after it. Whatever happened,
// the host then hears recordingDidFinish() and the error the recording kept is shown; a cancellation is kept
// silent and so is the failure of a closing step.
platform::async::Promise<void> runClosingStage(std::weak_ptr<RecordAndCaptureClient> client,
    model::CompositionDocument document, std::shared_ptr<memory_manager::MemoryManager> memoryManager,
    std::exception_ptr keptError, AlertPresenter presentAlert);

// Whether the error only says that the user gave the recording up.
[[nodiscard]] bool isCancellation(const std::exception_ptr& error);
// The failure alert ("alert.failure.title", "record.failure.message"); the error's text goes to the console.
[[nodiscard]] std::unique_ptr<QMessageBox> failureAlert(const std::exception_ptr& error);

} // namespace record
