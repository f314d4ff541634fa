#pragma once

#include <Model/ExportFormat.hpp>

#include <platform/media/MovieWriter.hpp>

#include <string>

namespace record {

// The two ways a preview's movie is exported: at the highest quality, or at the highest quality keeping alpha.
enum class ExportPreset { highestQuality, highestQualityWithAlpha };

// How a preview's movie is written for a movie format of the project.
struct MovieExportFormat {
    ExportPreset preset;
    platform::media::MovieContainer container;
    platform::media::VideoCodec codec;
    std::string fileExtension;

    friend bool operator==(const MovieExportFormat&, const MovieExportFormat&) = default;
};

// `mov` and `mp4`: H.264 in their own containers; `hevc`: HEVC in .mov; `hevcWithAlpha`: ProRes 4444 with its
// alpha in .mov, since no HEVC encoder here carries alpha.
[[nodiscard]] MovieExportFormat movieExportFormat(model::VideoFileFormat format);

} // namespace record
