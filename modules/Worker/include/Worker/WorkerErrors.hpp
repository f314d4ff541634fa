#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace worker {

enum class ImageElementWorkerError { nilCGImage, nilCIImage, nilSelf, nilTexture };
std::string describe(ImageElementWorkerError error);
using ImageElementWorkerException = platform::errors::CodedException<ImageElementWorkerError>;

enum class VideoElementWorkerError { avPlayerItemFailed, nilCIImage, nilSelf, nilTexture, noNewPixelBuffer, unimplemented };
std::string describe(VideoElementWorkerError error);
using VideoElementWorkerException = platform::errors::CodedException<VideoElementWorkerError>;

enum class CameraElementWorkerError { nilCameraTexture, nilCITexture };
std::string describe(CameraElementWorkerError error);
using CameraElementWorkerException = platform::errors::CodedException<CameraElementWorkerError>;

// Raised by the dispatch for an element kind whose worker is not part of this module's set of factories.
enum class ElementKindDispatchError { noWorkerFactory };
std::string describe(ElementKindDispatchError error);
using ElementKindDispatchException = platform::errors::CodedException<ElementKindDispatchError>;

} // namespace worker
