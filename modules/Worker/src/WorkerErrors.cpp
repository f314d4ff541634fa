#include "Worker/WorkerErrors.hpp"

namespace worker {

std::string describe(ImageElementWorkerError error)
{
    switch (error) {
    case ImageElementWorkerError::nilCGImage:
        return "ImageElementWorkerError.nilCGImage";
    case ImageElementWorkerError::nilCIImage:
        return "ImageElementWorkerError.nilCIImage";
    case ImageElementWorkerError::nilSelf:
        return "ImageElementWorkerError.nilSelf";
    case ImageElementWorkerError::nilTexture:
        return "ImageElementWorkerError.nilTexture";
    }
    return "ImageElementWorkerError";
}

std::string describe(VideoElementWorkerError error)
{
    switch (error) {
    case VideoElementWorkerError::avPlayerItemFailed:
        return "VideoElementWorkerError.avPlayerItemFailed";
    case VideoElementWorkerError::nilCIImage:
        return "VideoElementWorkerError.nilCIImage";
    case VideoElementWorkerError::nilSelf:
        return "VideoElementWorkerError.nilSelf";
    case VideoElementWorkerError::nilTexture:
        return "VideoElementWorkerError.nilTexture";
    case VideoElementWorkerError::noNewPixelBuffer:
        return "VideoElementWorkerError.noNewPixelBuffer";
    case VideoElementWorkerError::unimplemented:
        return "VideoElementWorkerError.unimplemented";
    }
    return "VideoElementWorkerError";
}

std::string describe(CameraElementWorkerError error)
{
    switch (error) {
    case CameraElementWorkerError::nilCameraTexture:
        return "CameraElementWorkerError.nilCameraTexture";
    case CameraElementWorkerError::nilCITexture:
        return "CameraElementWorkerError.nilCITexture";
    }
    return "CameraElementWorkerError";
}

std::string describe(ElementKindDispatchError error)
{
    switch (error) {
    case ElementKindDispatchError::noWorkerFactory:
        return "ElementKindDispatchError.noWorkerFactory";
    }
    return "ElementKindDispatchError";
}

} // namespace worker
