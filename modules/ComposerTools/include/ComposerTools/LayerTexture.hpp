#pragma once

#include <Model/Worker.hpp>

#include <platform/gpu/Texture.hpp>

#include <memory>

namespace composer_tools {

// The picture a layer's worker holds now (the current frame of a video or the camera), before any keying,
// cropping or masking; none for drawings, nested compositions and workers that hold no picture yet.
std::shared_ptr<platform::gpu::Texture> layerTexture(const model::Worker* worker);

} // namespace composer_tools
