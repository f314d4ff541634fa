#pragma once

#include <QOpenGLContext>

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
    [[nodiscard]] GLuint glName() const { return name_; }

private:
    SamplerState(std::shared_ptr<Device> device, SamplerDescriptor descriptor, GLuint name);

    std::shared_ptr<Device> device_;
    SamplerDescriptor descriptor_;
    GLuint name_;
};

} // namespace platform::gpu
