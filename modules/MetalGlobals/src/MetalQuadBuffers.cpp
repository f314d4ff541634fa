#include "MetalGlobals/MetalQuadBuffers.hpp"

#include <array>

namespace metal_globals {

std::shared_ptr<MetalQuadBuffers> MetalQuadBuffers::create(
    platform::gpu::Device& device, const platform::geometry::EdgeInsets& insets)
{
    const auto top = static_cast<float>(insets.top);
    const auto left = static_cast<float>(insets.left);
    const auto bottom = static_cast<float>(insets.bottom);
    const auto right = static_cast<float>(insets.right);
    const float l = 2 * left - 1;
    const float r = 2 * right - 1;
    const float yTop = 1 - 2 * top; // pairs with texture v = top
    const float yBottom = 1 - 2 * bottom; // pairs with texture v = bottom

    const std::array<float, 24> positions = {
        r,
        yBottom,
        0,
        1,
        l,
        yBottom,
        0,
        1,
        r,
        yTop,
        0,
        1,
        r,
        yTop,
        0,
        1,
        l,
        yBottom,
        0,
        1,
        l,
        yTop,
        0,
        1,
    };
    const std::array<float, 12> textureCoords = {
        right,
        bottom,
        left,
        bottom,
        right,
        top,
        right,
        top,
        left,
        bottom,
        left,
        top,
    };
    auto vertexBuffer = device.makeBuffer(positions.data(), sizeof positions);
    if (!vertexBuffer) {
        return nullptr;
    }
    auto textureCoordBuffer = device.makeBuffer(textureCoords.data(), sizeof textureCoords);
    if (!textureCoordBuffer) {
        return nullptr;
    }
    return std::make_shared<MetalQuadBuffers>(insets, std::move(vertexBuffer), std::move(textureCoordBuffer));
}

MetalQuadBuffers::MetalQuadBuffers(platform::geometry::EdgeInsets insets,
    std::shared_ptr<platform::gpu::Buffer> vertexBuffer, std::shared_ptr<platform::gpu::Buffer> textureCoordBuffer)
    : insets_(insets)
    , vertexBuffer_(std::move(vertexBuffer))
    , textureCoordBuffer_(std::move(textureCoordBuffer))
{
}

} // namespace metal_globals
