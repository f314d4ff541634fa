#pragma once

#include <Worker/ImageElementWorker.hpp>

#include <Model/ComposedElement.hpp>
#include <Model/Composition.hpp>

#include <platform/async/Promise.hpp>

#include <QImage>
#include <QTransform>

#include <memory>
#include <optional>

namespace worker_gpu_test {

// Stored pictures on demand: answered at once, held back until released, or refused.
class FakeStoredImages final : public worker::StoredImageSource {
public:
    platform::async::Promise<QImage> loadImage(const model::ImageElement& element) override;

    QImage image;
    bool holdBack = false;
    bool refuse = false;
    int requests = 0;
    // Settles a held-back request with `image`.
    void release();

private:
    std::optional<platform::async::Resolver<QImage>> pending_;
};

// Canvas points (origin in the middle, y down) onto a width x height target.
QTransform canvasToClip(int width, int height);

struct ImageLayerSpec {
    QImage picture;
    QSizeF size;
    std::optional<common::ChromaFilter> chroma = std::nullopt;
    std::optional<platform::geometry::EdgeInsets> crop = std::nullopt;
    std::shared_ptr<model::MaskLoadable> mask = nullptr;
    QTransform motion = {};
    std::int64_t duration = 100;
};

// An image layer whose worker is loaded from the given picture (through the stored-image fallback).
model::ComposedElement loadedImageLayer(const ImageLayerSpec& spec);

// A still motion of a given length.
std::shared_ptr<const model::RenderingModel> stillMotion(std::int64_t duration, QTransform transform = {});

} // namespace worker_gpu_test
