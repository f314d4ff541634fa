#pragma once

namespace platform::gpu {
class PixelBuffer;
}

namespace model {

// A worker that can draw its current picture into a pixel buffer (camera, image, PDF and video workers).
class PixelBufferRenderable {
public:
    virtual ~PixelBufferRenderable() = default;

    // Draws the current picture scaled to fill the buffer and flipped vertically; throws when there is no
    // picture yet.
    virtual void render(platform::gpu::PixelBuffer& pixelBuffer) = 0;
};

} // namespace model
