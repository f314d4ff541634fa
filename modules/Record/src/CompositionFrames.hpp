#pragma once

#include <Model/Composition.hpp>

#include <SequentialVideoReader/SequentialVideoReader.hpp>

#include <platform/async/Promise.hpp>
#include <platform/gpu/PixelBuffer.hpp>

#include <QRectF>
#include <QTransform>

#include <memory>

namespace record {

// Canvas points, y down, onto the whole target in clip space, y up.
[[nodiscard]] QTransform canvasToTarget(const QRectF& canvas);

// A copy of a drawn frame for an encoder's queue, so that the offscreen renderer's few buffers come back at once
// however long the encoder keeps its frames waiting.
[[nodiscard]] std::shared_ptr<platform::gpu::PixelBuffer> copied(const platform::gpu::PixelBuffer& source);

// Gives every video layer, nested ones too, a reader primed at `startTick`, from which it draws in order while a
// recording renders it frame by frame.
platform::async::Promise<void> installVideoReaders(const model::Composition& composition, std::int64_t startTick,
    const sequential_video_reader::VideoAssetLocator& locate);

} // namespace record
