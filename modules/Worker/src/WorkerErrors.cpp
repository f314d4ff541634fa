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

std::string describe(ElementKindDispatchError error)
{
    switch (error) {
    case ElementKindDispatchError::noWorkerFactory:
        return "ElementKindDispatchError.noWorkerFactory";
    }
    return "ElementKindDispatchError";
}

} // namespace worker
