#pragma once

#include <Model/EnumCoding.hpp>
#include <Model/EnumHashing.hpp>

#include <QJsonValue>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

// The capture choices of a project. Raw values match exactly (case-sensitive); the JSON form of a case is its raw
// value, and reading one that names no case throws JsonDecodingException (dataCorrupted). Where a position is
// stored, index() is the case's position in the list of all cases.
namespace model {

// Canvas aspect ratio; only landscape and square ratios exist.
enum class AspectRatio { ar16x9, ar8x5, ar4x3, ar5x4, ar1x1 };
inline constexpr std::array allAspectRatios { AspectRatio::ar16x9, AspectRatio::ar8x5, AspectRatio::ar4x3,
    AspectRatio::ar5x4, AspectRatio::ar1x1 };
PLUMO_DECLARE_TEXT_RAW_VALUE(AspectRatio, aspectRatio);
PLUMO_DECLARE_JSON(AspectRatio, aspectRatio);
// 16 x 9, 8 x 5, 4 x 3, 5 x 4, 1 x 1.
[[nodiscard]] QSizeF size(AspectRatio value);
// Width divided by height.
[[nodiscard]] double ratio(AspectRatio value);
// "16:9" ...; also the text form.
[[nodiscard]] QString label(AspectRatio value);
[[nodiscard]] QString toString(AspectRatio value);
// The ratio closest to width / height (ties go to the later case); ar1x1 when either side is not positive.
[[nodiscard]] AspectRatio aspectRatioFromSize(const QSizeF& size);
// The case whose size is exactly the given one (16 x 9 gives ar16x9; 1920 x 1080 gives none).
[[nodiscard]] std::optional<AspectRatio> aspectRatioFromExactSize(const QSizeF& size);

// Camera lens.
enum class CameraDevice { wideAngleCamera, telephotoCamera, ultraWideCamera };
inline constexpr std::array allCameraDevices { CameraDevice::wideAngleCamera, CameraDevice::telephotoCamera,
    CameraDevice::ultraWideCamera };
PLUMO_DECLARE_TEXT_RAW_VALUE(CameraDevice, cameraDevice);
PLUMO_DECLARE_JSON(CameraDevice, cameraDevice);
// The capture layer's device-type name: "builtInWideAngleCamera", "builtInTelephotoCamera",
// "builtInUltraWideCamera".
[[nodiscard]] QString deviceType(CameraDevice value);
// None for any other device type.
[[nodiscard]] std::optional<CameraDevice> cameraDeviceFromDeviceType(QStringView deviceType);

// Position of a capture device as the capture layer reports it (the values QCameraDevice::Position uses).
enum class CaptureDevicePosition : int { unspecified = 0, back = 1, front = 2 };

// Camera side.
enum class CameraPosition { front, back };
inline constexpr std::array allCameraPositions { CameraPosition::front, CameraPosition::back };
PLUMO_DECLARE_TEXT_RAW_VALUE(CameraPosition, cameraPosition);
PLUMO_DECLARE_JSON(CameraPosition, cameraPosition);
PLUMO_DECLARE_POSITION(CameraPosition, cameraPosition);
[[nodiscard]] CaptureDevicePosition position(CameraPosition value);
// None for the unspecified position.
[[nodiscard]] std::optional<CameraPosition> cameraPositionFromPosition(CaptureDevicePosition position);

// What the editor captures.
enum class CaptureType { video, image, gif };
inline constexpr std::array allCaptureTypes { CaptureType::video, CaptureType::image, CaptureType::gif };
PLUMO_DECLARE_TEXT_RAW_VALUE(CaptureType, captureType);
PLUMO_DECLARE_JSON(CaptureType, captureType);
PLUMO_DECLARE_POSITION(CaptureType, captureType);

// Canvas orientation. Labels through shortLabel/longLabel (EnumLabelProvider); the text form is the long label.
enum class Orientation { landscape, portrait };
inline constexpr std::array allOrientations { Orientation::landscape, Orientation::portrait };
PLUMO_DECLARE_TEXT_RAW_VALUE(Orientation, orientation);
PLUMO_DECLARE_JSON(Orientation, orientation);
PLUMO_DECLARE_POSITION(Orientation, orientation);
[[nodiscard]] QString shortLabel(Orientation value);
[[nodiscard]] QString longLabel(Orientation value);
[[nodiscard]] QString toString(Orientation value);

// Resolution of the camera's video.
enum class VideoCameraResolution { res4K, res1080p, res720p, resVGA };
inline constexpr std::array allVideoCameraResolutions { VideoCameraResolution::res4K, VideoCameraResolution::res1080p,
    VideoCameraResolution::res720p, VideoCameraResolution::resVGA };
PLUMO_DECLARE_TEXT_RAW_VALUE(VideoCameraResolution, videoCameraResolution);
PLUMO_DECLARE_JSON(VideoCameraResolution, videoCameraResolution);
// "4K HD", "1080p HD", "720p HD", "VGA"; also the text form.
[[nodiscard]] QString label(VideoCameraResolution value);
[[nodiscard]] QString toString(VideoCameraResolution value);
[[nodiscard]] QSizeF size(VideoCameraResolution value);

// Capture session preset; no JSON form. Labels through shortLabel/longLabel; the text form is the long label.
enum class VideoPreset { hd4K3840x2160, hd1920x1080, hd1280x720, vga640x480 };
inline constexpr std::array allVideoPresets { VideoPreset::hd4K3840x2160, VideoPreset::hd1920x1080,
    VideoPreset::hd1280x720, VideoPreset::vga640x480 };
PLUMO_DECLARE_TEXT_RAW_VALUE(VideoPreset, videoPreset);
[[nodiscard]] QSizeF size(VideoPreset value);
// The capture layer's session preset name: "3840x2160", "1920x1080", "1280x720", "640x480".
[[nodiscard]] QString sessionPreset(VideoPreset value);
// None for any other preset name.
[[nodiscard]] std::optional<VideoPreset> videoPresetFromSessionPreset(QStringView sessionPreset);
// The case whose size is exactly the given one.
[[nodiscard]] std::optional<VideoPreset> videoPresetFromSize(const QSizeF& size);
[[nodiscard]] QString shortLabel(VideoPreset value);
[[nodiscard]] QString longLabel(VideoPreset value);
[[nodiscard]] QString toString(VideoPreset value);

} // namespace model
