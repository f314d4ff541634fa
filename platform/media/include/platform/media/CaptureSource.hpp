#pragma once

#include <platform/async/Promise.hpp>
#include <platform/gpu/PixelBuffer.hpp>

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::media {

// Positions keep the numbers the rest of the system stores (front is 2).
enum class CaptureDevicePosition { unspecified = 0, back = 1, front = 2 };
enum class CaptureDeviceType { wideAngle, telephoto, ultraWide };

struct CaptureDeviceInfo {
    std::string id;
    QString localizedName;
    CaptureDevicePosition position = CaptureDevicePosition::unspecified;
    CaptureDeviceType type = CaptureDeviceType::wideAngle;
    std::vector<QSize> resolutions; // video resolutions the device offers
    std::vector<QSize> photoResolutions; // still sizes it offers, when it says
    bool supportsContinuousAutoFocus = false;
    bool isDefault = false; // the system's default camera

    friend bool operator==(const CaptureDeviceInfo& a, const CaptureDeviceInfo& b) { return a.id == b.id; }
};

struct CapturedVideoFrame {
    std::shared_ptr<gpu::PixelBuffer> pixels; // BGRA
    double hostTime = 0; // on the host clock
};

struct CapturedAudio {
    std::vector<float> interleaved;
    int sampleRate = 0;
    int channelCount = 0;
    double hostTime = 0;
};

// A camera (and its microphone) delivering frames to handlers. Handlers run on the source's own thread or on the
// GUI thread, never on the caller's; they must hop to the main queue for GUI or GL work.
class CaptureSource {
public:
    using VideoHandler = std::function<void(const CapturedVideoFrame&)>;
    using AudioHandler = std::function<void(const CapturedAudio&)>;

    virtual ~CaptureSource() = default;

    [[nodiscard]] virtual std::vector<CaptureDeviceInfo> devices() const = 0;
    // Opens the device at the offered resolution nearest `resolution` and starts delivering. Throws
    // MediaException(deviceUnavailable) for an unknown device or one that will not open.
    virtual void start(const CaptureDeviceInfo& device, QSize resolution, bool withAudio) = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isRunning() const = 0;
    virtual void setVideoHandler(VideoHandler handler) = 0;
    virtual void setAudioHandler(AudioHandler handler) = 0;
    // Focus and exposure at a point of the image (0 ... 1 on each axis); continuous or once. Devices that cannot
    // focus ignore it.
    virtual void setFocusPoint(QPointF normalizedPoint, bool continuous) = 0;
    // A still of the current frame at the device's photo size; rejects with MediaException when not running.
    virtual platform::async::Promise<QImage> capturePhoto() = 0;
};

// A camera that draws a moving test pattern: a green bar that moves one frame-width every second over a colour
// ramp. The frame in which a whole second begins is white, and its microphone clicks at that second within the
// silence, so that recordings can be checked for picture and sound in sync.
// It runs its own 30-per-second timer thread, or, made `manual`, delivers a frame only when `emitFrame` is called,
// which tests drive with their own clock.
class SyntheticCaptureSource final : public CaptureSource {
public:
    explicit SyntheticCaptureSource(std::vector<CaptureDeviceInfo> devices = defaultDevices(), bool manual = false,
        int framesPerSecond = 30);
    ~SyntheticCaptureSource() override;

    static std::vector<CaptureDeviceInfo> defaultDevices();

    [[nodiscard]] std::vector<CaptureDeviceInfo> devices() const override;
    void start(const CaptureDeviceInfo& device, QSize resolution, bool withAudio) override;
    void stop() override;
    [[nodiscard]] bool isRunning() const override;
    void setVideoHandler(VideoHandler handler) override;
    void setAudioHandler(AudioHandler handler) override;
    void setFocusPoint(QPointF normalizedPoint, bool continuous) override;
    platform::async::Promise<QImage> capturePhoto() override;

    // Delivers one frame stamped `hostTime` (and 1/fps of silence when audio is on), on the caller's thread.
    void emitFrame(double hostTime);
    [[nodiscard]] QSize frameSize() const;
    [[nodiscard]] QPointF lastFocusPoint() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// The desktop's cameras through Qt Multimedia (every camera counts as wide-angle).
std::unique_ptr<CaptureSource> makeQtCaptureSource();
// The synthetic camera when the environment variable PLUMO_SYNTHETIC_CAMERA is set to a non-empty value other than
// "0", else the desktop's cameras.
std::unique_ptr<CaptureSource> makeDefaultCaptureSource();
// Whether that variable asks for the synthetic camera (and its microphone).
[[nodiscard]] bool usesSyntheticCapture();

// The pattern frame the synthetic camera draws at `seconds` (exposed so tests know what to expect).
std::shared_ptr<gpu::PixelBuffer> syntheticPatternFrame(QSize size, double seconds);
// What the synthetic camera delivers for the frame starting at `seconds`: the pattern, or white when a whole second
// begins within the frame.
std::shared_ptr<gpu::PixelBuffer> syntheticCameraFrame(QSize size, double seconds, int framesPerSecond);
// The synthetic microphone's interleaved stereo samples for that frame: silence, with a click of `clickLength`
// samples at full-scale 0.9 from the whole second that begins within it.
inline constexpr std::size_t clickLength = 44;
std::vector<float> syntheticMicrophoneSamples(double seconds, int framesPerSecond, int sampleRate);

} // namespace platform::media
