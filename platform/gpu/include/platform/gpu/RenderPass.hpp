#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace platform::gpu {

class Texture;

enum class LoadAction { dontCare, load, clear };
enum class StoreAction { dontCare, store, multisampleResolve };

struct ClearColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
};

// A window's framebuffer (for example a view's default framebuffer object), which GL keeps bottom-up.
struct WindowFramebuffer {
    std::uint32_t framebuffer = 0;
    int width = 0;
    int height = 0;
};

struct ColorAttachment {
    // The target: a texture, or (without one) a window's framebuffer drawn into directly, single-sample.
    std::shared_ptr<Texture> texture;
    std::optional<WindowFramebuffer> window;
    // Where a multisample resolve goes: a texture, or a window's framebuffer.
    std::shared_ptr<Texture> resolveTexture;
    std::optional<WindowFramebuffer> resolveWindow;
    LoadAction loadAction = LoadAction::load;
    StoreAction storeAction = StoreAction::store;
    ClearColor clearColor;
};

struct RenderPassDescriptor {
    ColorAttachment colorAttachment;
};

// A scissor rectangle in pixels of the target, origin at the top left.
struct ScissorRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScissorRect&) const = default;
};

} // namespace platform::gpu
