#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace worker {

// The project picture could not be encoded as PNG.
enum class ProjectThumbnailError { nilData };
std::string describe(ProjectThumbnailError error);
using ProjectThumbnailException = platform::errors::CodedException<ProjectThumbnailError>;

// A text thumbnail's temporary worker gave nothing to draw.
enum class TextThumbnailError { nilRenderer };
std::string describe(TextThumbnailError error);
using TextThumbnailException = platform::errors::CodedException<TextThumbnailError>;

// A video thumbnail was asked for at an index the clip does not have.
enum class VideoThumbnailError { indexOutOfRange };
std::string describe(VideoThumbnailError error);
using VideoThumbnailException = platform::errors::CodedException<VideoThumbnailError>;

} // namespace worker
