#include "Worker/CameraElementWorker.hpp"

#include "Worker/ImageElementWorker.hpp"
#include "Worker/TexturedLayerRenderer.hpp"
#include "Worker/WorkerErrors.hpp"

#include <Camera/Camera.hpp>

namespace worker {

CameraElementWorker::CameraElementWorker(QUuid id, model::CameraElement element, WorkerServices services)
    : id_(id)
    , cameraElement_(std::move(element))
    , services_(std::move(services))
{
}

std::shared_ptr<platform::gpu::Texture> CameraElementWorker::texture() const
{
    return services_.cameraDevice().currentTexture();
}

std::shared_ptr<metal_globals::MetalRenderer> CameraElementWorker::render(const model::RenderContext& context)
{
    camera::Camera* camera = &services_.cameraDevice();
    const bool segmented = isPersonSegmentationEnabled_;
    // The drivers' live frame wins over the camera's own.
    auto handedIn = context.options.cameraTexture ? context.options.cameraTexture : context.pictureTexture;
    auto handedInMask = context.options.cameraTexture ? context.options.cameraSegmentationTexture
                                                      : context.segmentationTexture;
    // The worker is not needed at draw time: the frame comes from the camera, which outlives every frame.
    return texturedLayerRenderer(context, camera->elementSize(),
        [camera, segmented, handedIn = std::move(handedIn), handedInMask = std::move(handedInMask)] {
            if (handedIn) {
                return LayerPicture { handedIn, segmented ? handedInMask : nullptr };
            }
            const auto& textures = camera->currentTextures();
            return LayerPicture { textures.texture, segmented ? textures.personMask : nullptr };
        });
}

void CameraElementWorker::render(platform::gpu::PixelBuffer& pixelBuffer)
{
    const auto frame = texture();
    if (!frame) {
        throw CameraElementWorkerException(CameraElementWorkerError::nilCameraTexture);
    }
    if (!drawTextureIntoPixelBuffer(*frame, pixelBuffer)) {
        throw CameraElementWorkerException(CameraElementWorkerError::nilCITexture);
    }
}

} // namespace worker
