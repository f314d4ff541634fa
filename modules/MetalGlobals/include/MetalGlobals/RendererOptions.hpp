#pragma once

#include <platform/gpu/Texture.hpp>

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace metal_globals {

// Option bits telling the renderers what to leave out, with the camera's current frame and its segmentation
// matte for camera layers. Every set operation works on the bits; a result that is a new value carries no
// textures, and in-place operations drop the receiver's textures (insert and remove only when they change the
// bits), so callers settle the bits first and attach the textures last. Equality compares the bits alone.
class RendererOptions {
public:
    static const RendererOptions noMultisampling;
    static const RendererOptions noChroma;
    static const RendererOptions noCrop;
    static const RendererOptions noMask;

    constexpr RendererOptions() = default;
    explicit constexpr RendererOptions(std::int64_t rawValue)
        : rawValue_(rawValue)
    {
    }
    RendererOptions(std::initializer_list<RendererOptions> members);

    [[nodiscard]] std::int64_t rawValue() const { return rawValue_; }
    std::shared_ptr<platform::gpu::Texture> cameraTexture;
    std::shared_ptr<platform::gpu::Texture> cameraSegmentationTexture;

    [[nodiscard]] RendererOptions unionWith(const RendererOptions& other) const;
    [[nodiscard]] RendererOptions intersection(const RendererOptions& other) const;
    [[nodiscard]] RendererOptions symmetricDifference(const RendererOptions& other) const;
    [[nodiscard]] RendererOptions subtracting(const RendererOptions& other) const;
    void formUnion(const RendererOptions& other);
    void formIntersection(const RendererOptions& other);
    void formSymmetricDifference(const RendererOptions& other);
    void subtract(const RendererOptions& other);
    // True when the member was not there before.
    bool insert(const RendererOptions& member);
    // True when the member was there before.
    bool remove(const RendererOptions& member);
    // Adds the member; true when it was there already.
    bool update(const RendererOptions& member);

    [[nodiscard]] bool contains(const RendererOptions& member) const;
    [[nodiscard]] bool isSubset(const RendererOptions& other) const;
    [[nodiscard]] bool isSuperset(const RendererOptions& other) const;
    [[nodiscard]] bool isDisjoint(const RendererOptions& other) const;
    [[nodiscard]] bool isEmpty() const { return rawValue_ == 0; }

    bool operator==(const RendererOptions& other) const { return rawValue_ == other.rawValue_; }

private:
    void replaceBits(std::int64_t bits);

    std::int64_t rawValue_ = 0;
};

} // namespace metal_globals
