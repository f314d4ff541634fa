#include "platform/media/AssetProbe.hpp"

#include "InputFile.hpp"
#include "platform/media/MediaError.hpp"

extern "C" {
#include <libavutil/display.h>
}

#include <cmath>
#include <string_view>

namespace platform::media {

namespace {

int clockwiseRotation(const AVStream& stream)
{
    const auto* matrix = reinterpret_cast<const int32_t*>(
        av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (matrix == nullptr) {
        return 0;
    }
    const double counterClockwise = av_display_rotation_get(matrix);
    if (std::isnan(counterClockwise)) {
        return 0;
    }
    const long quarter = std::lround(-counterClockwise / 90.0);
    return static_cast<int>(((quarter % 4) + 4) % 4) * 90;
}

double seconds(int64_t duration, AVRational timeBase)
{
    return duration == AV_NOPTS_VALUE || duration < 0 ? 0.0 : static_cast<double>(duration) * av_q2d(timeBase);
}

} // namespace

QTransform uprightTransform(int rotationDegrees, QSize naturalSize)
{
    const double width = naturalSize.width();
    const double height = naturalSize.height();
    switch (rotationDegrees) {
    case 90:
        return { 0, 1, -1, 0, height, 0 };
    case 180:
        return { -1, 0, 0, -1, width, height };
    case 270:
        return { 0, -1, 1, 0, 0, width };
    default:
        return {};
    }
}

AssetProperties probeAsset(const std::filesystem::path& path)
{
    detail::InputFile input(path);
    const AVFormatContext& context = *input.context();
    AssetProperties properties;
    properties.duration = seconds(context.duration, AVRational { 1, AV_TIME_BASE });
    const std::string_view format = context.iformat != nullptr ? context.iformat->name : "";
    properties.isPicture = format == "image2" || format == "gif" || format == "apng"
        || (format.size() > 5 && format.substr(format.size() - 5) == "_pipe");

    const int videoIndex = input.bestStream(AVMEDIA_TYPE_VIDEO);
    if (videoIndex >= 0) {
        const AVStream& stream = *context.streams[videoIndex];
        const int width = stream.codecpar->width;
        const int height = stream.codecpar->height;
        if (width <= 0 || height <= 0 || width > detail::maximumFrameSide || height > detail::maximumFrameSide) {
            throw MediaException(MediaError::invalidDimensions, std::to_string(width) + "x" + std::to_string(height));
        }
        properties.hasVideo = true;
        properties.naturalSize = QSize(width, height);
        const AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
        properties.nominalFrameRate = rate.den > 0 ? av_q2d(rate) : 0.0;
        properties.rotationDegrees = clockwiseRotation(stream);
        properties.preferredTransform = uprightTransform(properties.rotationDegrees, properties.naturalSize);
        properties.playable = avcodec_find_decoder(stream.codecpar->codec_id) != nullptr;
        if (properties.duration <= 0) {
            properties.duration = seconds(stream.duration, stream.time_base);
        }
    }
    for (unsigned index = 0; index < context.nb_streams; ++index) {
        const AVStream& stream = *context.streams[index];
        if (stream.codecpar->codec_type != AVMEDIA_TYPE_AUDIO) {
            continue;
        }
        const double duration = seconds(stream.duration, stream.time_base);
        properties.audioTracks.push_back({ static_cast<int>(index), stream.codecpar->sample_rate,
            stream.codecpar->ch_layout.nb_channels, duration > 0 ? duration : properties.duration });
        if (!properties.hasVideo && properties.audioTracks.size() == 1) {
            properties.playable = avcodec_find_decoder(stream.codecpar->codec_id) != nullptr;
        }
    }
    if (!properties.hasVideo && properties.audioTracks.empty()) {
        throw MediaException(MediaError::notMedia, path.string() + ": no audio or video track");
    }
    if (properties.duration <= 0) {
        properties.duration = detail::measuredDuration(path);
        for (AudioTrackProperties& track : properties.audioTracks) {
            if (track.duration <= 0) {
                track.duration = properties.duration;
            }
        }
    }
    return properties;
}

} // namespace platform::media
