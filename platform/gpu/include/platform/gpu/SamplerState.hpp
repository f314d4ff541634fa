#pragma once

#include <cstdint>
#include <memory>

namespace platform::gpu {

class Device;

enum class SamplerFilter { nearest, linear };
// clampToZero samples outside the texture as transparent black.
enum class SamplerAddressMode { clampToEdge, clampToZero, repeat };

struct SamplerDescriptor {
    SamplerFilter minFilter = SamplerFilter::linear;
    SamplerFilter magFilter = SamplerFilter::linear;
    SamplerAddressMode sAddressMode = SamplerAddressMode::clampToEdge;
    SamplerAddressMode tAddressMode = SamplerAddressMode::clampToEdge;
};

class SamplerState {
public:
    static std::shared_ptr<SamplerState> create(std::shared_ptr<Device> device, const SamplerDescriptor& descriptor);
    ~SamplerState();
    SamplerState(const SamplerState&) = delete;
    SamplerState& operator=(const SamplerState&) = delete;

    [[nodiscard]] const SamplerDescriptor& descriptor() const { return descriptor_; }

private:
    friend struct GlAccess;
    SamplerState(std::shared_ptr<Device> device, SamplerDescriptor descriptor, std::uint32_t name);

    std::shared_ptr<Device> device_;
    SamplerDescriptor descriptor_;
    std::uint32_t name_;
};

} // namespace platform::gpu
