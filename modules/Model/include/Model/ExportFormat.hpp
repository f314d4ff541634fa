#pragma once

#include <Model/EnumCoding.hpp>
#include <Model/EnumHashing.hpp>

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

// What exports write. Raw values match exactly; the JSON form of a case is its raw value, and reading one that
// names no case throws JsonDecodingException (dataCorrupted). index() is the position in the list of all cases.
namespace model {

// The container a movie is written in.
enum class MovieFileType { quickTimeMovie, mpeg4 };
// The codec of a movie's video track. hevcWithAlpha asks for a codec that keeps transparency; the movie writer
// picks the encoder that can.
enum class VideoCodecType { h264, hevc, hevcWithAlpha };

// Movie container and codec. Labels through shortLabel/longLabel (EnumLabelProvider).
enum class VideoFileFormat { mov, mp4, hevc, hevcWithAlpha };
inline constexpr std::array allVideoFileFormats { VideoFileFormat::mov, VideoFileFormat::mp4, VideoFileFormat::hevc,
    VideoFileFormat::hevcWithAlpha };
[[nodiscard]] QString rawValue(VideoFileFormat value);
// None also for an absent text.
[[nodiscard]] std::optional<VideoFileFormat> videoFileFormatFromRawValue(const std::optional<QString>& rawValue);
PLUMO_DECLARE_JSON(VideoFileFormat, videoFileFormat);
PLUMO_DECLARE_POSITION(VideoFileFormat, videoFileFormat);
[[nodiscard]] QString shortLabel(VideoFileFormat value);
[[nodiscard]] QString longLabel(VideoFileFormat value);
// "mov" or "mp4".
[[nodiscard]] QString fileExtension(VideoFileFormat value);
[[nodiscard]] MovieFileType fileType(VideoFileFormat value);
[[nodiscard]] VideoCodecType codecType(VideoFileFormat value);

// Still image format.
enum class ImageFormat { heic, jpeg, png };
inline constexpr std::array allImageFormats { ImageFormat::heic, ImageFormat::jpeg, ImageFormat::png };
[[nodiscard]] QString rawValue(ImageFormat value);
// None also for an absent text.
[[nodiscard]] std::optional<ImageFormat> imageFormatFromRawValue(const std::optional<QString>& rawValue);
PLUMO_DECLARE_JSON(ImageFormat, imageFormat);
PLUMO_DECLARE_POSITION(ImageFormat, imageFormat);
// "HEIF", "JPEG", "PNG".
[[nodiscard]] QString label(ImageFormat value);

// Pixel dimension of exported GIFs; no JSON form.
enum class GifDimension { highest, high, medium, low };
inline constexpr std::array allGifDimensions { GifDimension::highest, GifDimension::high, GifDimension::medium,
    GifDimension::low };
// 1200, 960, 800, 640.
PLUMO_DECLARE_INTEGER_RAW_VALUE(GifDimension, gifDimension);

// Delay between GIF frames in hundredths of a second; the JSON form is that integer.
enum class GifFrameRate { cs4, cs5, cs6, cs8, cs10, cs12, cs16, cs20, cs25, cs33, cs50, cs100 };
inline constexpr std::array allGifFrameRates { GifFrameRate::cs4, GifFrameRate::cs5, GifFrameRate::cs6,
    GifFrameRate::cs8, GifFrameRate::cs10, GifFrameRate::cs12, GifFrameRate::cs16, GifFrameRate::cs20,
    GifFrameRate::cs25, GifFrameRate::cs33, GifFrameRate::cs50, GifFrameRate::cs100 };
// 12.5 frames per second: what documents without a usable frame rate fall back to.
inline constexpr GifFrameRate defaultGifFrameRate = GifFrameRate::cs8;
PLUMO_DECLARE_INTEGER_RAW_VALUE(GifFrameRate, gifFrameRate);
PLUMO_DECLARE_JSON(GifFrameRate, gifFrameRate);
PLUMO_DECLARE_POSITION(GifFrameRate, gifFrameRate);
// "25 fps" ... "1 fps".
[[nodiscard]] QString label(GifFrameRate value);

} // namespace model
