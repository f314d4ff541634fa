#include "YuvLayerStack.hpp"

#include <algorithm>
#include <cstring>

namespace record {

namespace {

const std::uint8_t* rowOf(const platform::media::YuvPlanes& planes, std::size_t plane, int row)
{
    return reinterpret_cast<const std::uint8_t*>(planes.data.at(plane))
        + static_cast<std::ptrdiff_t>(row) * planes.bytesPerRow.at(plane);
}

} // namespace

YuvLayerStack::YuvLayerStack(QSize size)
    : size_(size)
    , chromaSize_((size.width() + 1) / 2, (size.height() + 1) / 2)
    , coverage_(static_cast<std::size_t>(chromaSize_.width()) + 16)
{
    own_[0].resize(static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()));
    for (const std::size_t plane : { 1, 2 }) {
        own_.at(plane).resize(static_cast<std::size_t>(chromaSize_.width()) * static_cast<std::size_t>(chromaSize_.height()));
    }
    if (const auto kernels = vectorisedKeyedRowsKernels(); !kernels.empty()) {
        kernel_ = kernels.back();
    }
}

std::uint8_t* YuvLayerStack::ownRow(std::size_t plane, int row)
{
    const int width = plane == 0 ? size_.width() : chromaSize_.width();
    return own_.at(plane).data() + static_cast<std::ptrdiff_t>(row) * width;
}

void YuvLayerStack::start(const platform::media::YuvPlanes& bottom)
{
    frame_ = bottom;
    if (!bottom.fullChroma) {
        return;
    }
    // The luma is borrowed as it is; the chroma is made 4:2:0 here.
    const int width = size_.width();
    for (const std::size_t plane : { 1, 2 }) {
        for (int row = 0; row < chromaSize_.height(); ++row) {
            const std::uint8_t* top = rowOf(bottom, plane, row * 2);
            const std::uint8_t* under = rowOf(bottom, plane, std::min(row * 2 + 1, size_.height() - 1));
            std::uint8_t* out = ownRow(plane, row);
            const int done = kernel_ ? chromaMeanRowVectorised(*kernel_, top, under, out, width / 2) : 0;
            chromaMeanRowScalar(top, under, out, done, chromaSize_.width(), width);
        }
        frame_.data.at(plane) = reinterpret_cast<const std::byte*>(own_.at(plane).data());
        frame_.bytesPerRow.at(plane) = chromaSize_.width();
    }
    frame_.fullChroma = false;
}

void YuvLayerStack::layOver(const platform::media::YuvPlanes& layer, const ChromaKeyTerms* key)
{
    if (key == nullptr) {
        frame_ = layer; // opaque over everything beneath
        return;
    }
    const int width = size_.width();
    const int chromaWidth = chromaSize_.width();
    const auto blend = [&](const std::uint8_t* below, const std::uint8_t* over, std::uint8_t* out, int count,
                           CoverageStep step) {
        const int done = kernel_ ? blendRowVectorised(*kernel_, below, over, coverage_.data(), out, count, step) : 0;
        blendRowScalar(below, over, coverage_.data(), out, done, count, step);
    };
    for (int row = 0; row < chromaSize_.height(); ++row) {
        const std::uint8_t* u = rowOf(layer, 1, row);
        const std::uint8_t* v = rowOf(layer, 2, row);
        const int keyed = kernel_ ? keyCoverageRowVectorised(*kernel_, *key, u, v, coverage_.data(), chromaWidth) : 0;
        keyCoverageRowScalar(*key, u, v, coverage_.data(), keyed, chromaWidth);
        for (int lumaRow = row * 2; lumaRow < std::min(row * 2 + 2, size_.height()); ++lumaRow) {
            blend(rowOf(frame_, 0, lumaRow), rowOf(layer, 0, lumaRow), ownRow(0, lumaRow), width, CoverageStep::two);
        }
        for (const std::size_t plane : { 1, 2 }) {
            blend(rowOf(frame_, plane, row), rowOf(layer, plane, row), ownRow(plane, row), chromaWidth,
                CoverageStep::one);
        }
    }
    for (std::size_t plane = 0; plane < 3; ++plane) {
        frame_.data.at(plane) = reinterpret_cast<const std::byte*>(own_.at(plane).data());
        frame_.bytesPerRow.at(plane) = plane == 0 ? width : chromaWidth;
    }
}

platform::media::YuvPlanes YuvLayerStack::planes() const { return frame_; }

} // namespace record
