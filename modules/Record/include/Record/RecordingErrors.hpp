#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace record {

enum class GifError { canceled, compilerTooSlow, createImageFailed, finalizeImageFailed };
std::string describe(GifError error);
using GifException = platform::errors::CodedException<GifError>;

enum class RecordVideoError { nilClient, nilPreviewVideoManager, nilSelf, writerFailed };
std::string describe(RecordVideoError error);
using RecordVideoException = platform::errors::CodedException<RecordVideoError>;

} // namespace record
