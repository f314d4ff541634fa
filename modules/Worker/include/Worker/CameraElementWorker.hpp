#pragma once

#include <Worker/PersonSegmentationProvider.hpp>
#include <Worker/WorkerServices.hpp>

#include <Model/CameraElement.hpp>
#include <Model/PixelBufferRenderable.hpp>
#include <Model/Worker.hpp>

#include <memory>

namespace platform::gpu {
class Texture;
}

namespace worker {

// The worker of a camera layer: it draws the camera's newest frame, or the frame the drivers hand in with the
// rendering options, at the camera's size, with the person mask while segmentation is on. It loads nothing.
class CameraElementWorker final : public model::Worker,
                                  public model::PixelBufferRenderable,
                                  public PersonSegmentationProvider,
                                  public std::enable_shared_from_this<CameraElementWorker> {
public:
    CameraElementWorker(QUuid id, model::CameraElement element, WorkerServices services);

    [[nodiscard]] QUuid id() const override { return id_; }
    [[nodiscard]] const model::CameraElement& cameraElement() const { return cameraElement_; }
    // The camera's newest frame; none before the first.
    [[nodiscard]] std::shared_ptr<platform::gpu::Texture> texture() const;
    [[nodiscard]] bool flag() const { return flag_; }
    void setFlag(bool flag) { flag_ = flag; }

    // A camera has no loadables.
    [[nodiscard]] std::vector<QUuid> loadableIds() const override { return {}; }
    void composedLoadables(const std::optional<QUuid>&, std::vector<model::ComposedLoadable>&, double,
        double) const override
    {
    }
    void addLoadables(double, model::LoadableMap&) const override { }

    // The segmentation switch is read now; the frame and its mask when the frame is encoded.
    [[nodiscard]] std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext& context) override;
    // The newest frame scaled to fill the buffer, upright; throws nilCameraTexture before the first frame.
    void render(platform::gpu::PixelBuffer& pixelBuffer) override;

    [[nodiscard]] bool isPersonSegmentationEnabled() const override { return isPersonSegmentationEnabled_; }
    void setPersonSegmentationEnabled(bool enabled) override { isPersonSegmentationEnabled_ = enabled; }

private:
    QUuid id_;
    model::CameraElement cameraElement_;
    WorkerServices services_;
    bool flag_ = false;
    bool isPersonSegmentationEnabled_ = false;
};

} // namespace worker
