#include "Record/MovieExportFormat.hpp"

namespace record {

using platform::media::MovieContainer;
using platform::media::VideoCodec;

MovieExportFormat movieExportFormat(model::VideoFileFormat format)
{
    // The preset follows the raw value alone: alpha is asked for by "hevcWithAlpha" only.
    const bool withAlpha = model::rawValue(format) == QLatin1String("hevcWithAlpha");
    const bool mpeg4 = format == model::VideoFileFormat::mp4;
    MovieExportFormat result { withAlpha ? ExportPreset::highestQualityWithAlpha : ExportPreset::highestQuality,
        mpeg4 ? MovieContainer::mp4 : MovieContainer::mov, VideoCodec::h264, mpeg4 ? "mp4" : "mov" };
    if (withAlpha) {
        result.codec = VideoCodec::prores4444;
    } else if (format == model::VideoFileFormat::hevc) {
        result.codec = VideoCodec::hevc;
    }
    return result;
}

} // namespace record
