#pragma once

#include <Model/MaskToolBuffers.hpp>

#include <platform/gpu/PixelBuffer.hpp>
#include <platform/gpu/PixelFormat.hpp>
#include <platform/gpu/TextureCache.hpp>

#include <initializer_list>
#include <memory>
#include <optional>

namespace platform::gpu {
class Buffer;
class ComputePipelineState;
} // namespace platform::gpu

namespace model::mask_tool_storage {

// Whole pixels, halves away from zero; an empty size for sizes that are not finite.
[[nodiscard]] common::IntSize pixelSize(const QSizeF& size);
// The row stride of `size` in `format`, padded to maskToolRowAlignment; 0 when a row or the whole block would not
// fit the integer range (no storage can be made then).
[[nodiscard]] int rowStride(const common::IntSize& size, platform::gpu::PixelBufferFormat format);
// Zeroed pixels; null for an empty size or a zero stride.
[[nodiscard]] std::unique_ptr<MaskToolBufferStorage> makeStorage(
    const common::IntSize& size, int bytesPerRow, platform::gpu::PixelBufferFormat format);
// The storage's texture view with the current pixels uploaded; made on first use with `usage`. Null when there is
// no GPU (no GUI application, or the GPU state cannot be had).
[[nodiscard]] std::shared_ptr<platform::gpu::PixelBufferTexture> uploadedView(
    MaskToolBufferStorage& storage, platform::gpu::PixelFormat format, unsigned usage);
// A view of the same pixels made by a cache of its own with `usage`; not uploaded.
[[nodiscard]] std::shared_ptr<platform::gpu::PixelBufferTexture> extraView(
    MaskToolBufferStorage& storage, platform::gpu::PixelFormat format, unsigned usage);

// One compute dispatch in 16 x 16 groups over `outputSize`: binds `textures` at indices 0, 1, ..., the uniforms
// (if any) at buffer 0, reads `output` back into its pixels and waits for completion. False when it cannot run.
bool runComputePass(const platform::gpu::ComputePipelineState& pipeline,
    std::initializer_list<const platform::gpu::Texture*> textures, const platform::gpu::Buffer* uniforms,
    platform::gpu::PixelBufferTexture& output, const common::IntSize& outputSize);

} // namespace model::mask_tool_storage
