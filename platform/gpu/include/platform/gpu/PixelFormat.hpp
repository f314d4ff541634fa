#pragma once

namespace platform::gpu {

// Pixel formats of textures and render targets. BGRA is stored as RGBA by GL; only the byte order of uploads
// and read-backs differs.
enum class PixelFormat { invalid, r8Unorm, rgba8Unorm, bgra8Unorm };

int bytesPerPixel(PixelFormat format);

} // namespace platform::gpu
