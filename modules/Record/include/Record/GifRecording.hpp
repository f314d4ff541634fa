#pragma once

#include <Record/RecordAndCaptureClient.hpp>
#include <Record/RecordingServices.hpp>

#include <MemoryManager/MemoryManager.hpp>
#include <Model/CompositionDocument.hpp>

#include <platform/async/Promise.hpp>

#include <memory>

namespace record {

// Records the document's composition as an animated GIF of `width` × `height` with frames `delayCentiseconds`
// apart: live from the camera after a five-second countdown when a camera layer is anywhere in it (frames on a
// timer until Stop), otherwise rendered offline step by step under the export toolbar (until Cancel). The GIF
// then shows in its preview; the host is handed back in every case, and a failure other than a cancellation
// shown. Fulfilled once all that is over.
platform::async::Promise<void> recordGif(std::weak_ptr<RecordAndCaptureClient> client,
    model::CompositionDocument document, std::shared_ptr<memory_manager::MemoryManager> memoryManager, int width,
    int height, int delayCentiseconds, RecordingServices services);

} // namespace record
