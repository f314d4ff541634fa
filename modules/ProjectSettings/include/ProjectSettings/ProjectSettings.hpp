#pragma once

#include <Model/CaptureSettings.hpp>
#include <Model/OutputSettings.hpp>

#include <platform/hashing/Hasher.hpp>

#include <optional>

namespace model {
class CompositionDocument;
}

namespace project_settings {

// Anything that carries the seven capture and output settings of a project: a project's document, a
// free-standing ProjectSettings, and the application's defaults for new projects.
class ProjectSettingsProvider {
public:
    virtual ~ProjectSettingsProvider() = default;

    // None: the camera's own aspect ratio.
    [[nodiscard]] virtual std::optional<model::AspectRatio> aspectRatio() const = 0;
    [[nodiscard]] virtual model::CameraDevice cameraDevice() const = 0;
    [[nodiscard]] virtual model::CameraPosition cameraPosition() const = 0;
    [[nodiscard]] virtual model::CaptureType captureType() const = 0;
    [[nodiscard]] virtual model::Orientation orientation() const = 0;
    [[nodiscard]] virtual model::OutputResolution outputResolution() const = 0;
    // None: derived from the output resolution.
    [[nodiscard]] virtual std::optional<model::VideoCameraResolution> videoCameraResolution() const = 0;

    // The project document behind the provider, when it is one (its canvas decides an automatic GIF size).
    [[nodiscard]] virtual const model::CompositionDocument* compositionDocument() const { return nullptr; }

protected:
    ProjectSettingsProvider() = default;
    ProjectSettingsProvider(const ProjectSettingsProvider&) = default;
    ProjectSettingsProvider& operator=(const ProjectSettingsProvider&) = default;
};

// The seven settings as a value.
class ProjectSettings final : public ProjectSettingsProvider {
public:
    ProjectSettings(std::optional<model::AspectRatio> aspectRatio, model::CameraDevice cameraDevice,
        model::CameraPosition cameraPosition, model::CaptureType captureType, model::Orientation orientation,
        model::OutputResolution outputResolution, std::optional<model::VideoCameraResolution> videoCameraResolution);
    // A copy of the provider's seven values.
    explicit ProjectSettings(const ProjectSettingsProvider& provider);
    ProjectSettings(const ProjectSettings&) = default;
    ProjectSettings& operator=(const ProjectSettings&) = default;

    [[nodiscard]] std::optional<model::AspectRatio> aspectRatio() const override { return aspectRatio_; }
    [[nodiscard]] model::CameraDevice cameraDevice() const override { return cameraDevice_; }
    [[nodiscard]] model::CameraPosition cameraPosition() const override { return cameraPosition_; }
    [[nodiscard]] model::CaptureType captureType() const override { return captureType_; }
    [[nodiscard]] model::Orientation orientation() const override { return orientation_; }
    [[nodiscard]] model::OutputResolution outputResolution() const override { return outputResolution_; }
    [[nodiscard]] std::optional<model::VideoCameraResolution> videoCameraResolution() const override
    {
        return videoCameraResolution_;
    }

    void setAspectRatio(std::optional<model::AspectRatio> value) { aspectRatio_ = value; }
    void setCameraDevice(model::CameraDevice value) { cameraDevice_ = value; }
    void setCameraPosition(model::CameraPosition value) { cameraPosition_ = value; }
    void setCaptureType(model::CaptureType value) { captureType_ = value; }
    void setOrientation(model::Orientation value) { orientation_ = value; }
    void setOutputResolution(model::OutputResolution value) { outputResolution_ = value; }
    void setVideoCameraResolution(std::optional<model::VideoCameraResolution> value) { videoCameraResolution_ = value; }

    // The seven fields in order.
    friend bool operator==(const ProjectSettings& a, const ProjectSettings& b);
    void hash(platform::hashing::Hasher& hasher) const;

private:
    std::optional<model::AspectRatio> aspectRatio_;
    model::CameraDevice cameraDevice_;
    model::CameraPosition cameraPosition_;
    model::CaptureType captureType_;
    model::Orientation orientation_;
    model::OutputResolution outputResolution_;
    std::optional<model::VideoCameraResolution> videoCameraResolution_;
};

// A project document seen as a provider of its own settings. The document must outlive the view.
class CompositionDocumentSettings final : public ProjectSettingsProvider {
public:
    explicit CompositionDocumentSettings(const model::CompositionDocument& document)
        : document_(document)
    {
    }

    [[nodiscard]] std::optional<model::AspectRatio> aspectRatio() const override;
    [[nodiscard]] model::CameraDevice cameraDevice() const override;
    [[nodiscard]] model::CameraPosition cameraPosition() const override;
    [[nodiscard]] model::CaptureType captureType() const override;
    [[nodiscard]] model::Orientation orientation() const override;
    [[nodiscard]] model::OutputResolution outputResolution() const override;
    [[nodiscard]] std::optional<model::VideoCameraResolution> videoCameraResolution() const override;
    [[nodiscard]] const model::CompositionDocument* compositionDocument() const override { return &document_; }

private:
    const model::CompositionDocument& document_;
};

} // namespace project_settings
