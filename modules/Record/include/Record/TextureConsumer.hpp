#pragma once

#include <platform/gpu/Texture.hpp>

#include <memory>

namespace record {

// Receives the frames a recording renders or captures, one texture at a time, on the main thread.
class TextureConsumer {
public:
    virtual ~TextureConsumer() = default;
    virtual void consumeTexture(std::shared_ptr<platform::gpu::Texture> texture) = 0;
};

} // namespace record
