#pragma once

#include <Model/CaptureSettings.hpp>
#include <Model/Color.hpp>
#include <Model/ExportFormat.hpp>
#include <Model/OutputSettings.hpp>
#include <Model/ToolType.hpp>

#include <platform/objectstore/FetchRequest.hpp>
#include <platform/objectstore/ManagedObject.hpp>

#include <QPointF>

#include <optional>
#include <string_view>

// The settings accessors below read text codes exactly (letter case counts); an absent attribute, or a code
// or object that matches nothing, reads as the accessor's default and is never reported.
namespace core_data_model {

// The document around an editable element: a project or a drawing-editor document.
class ManagedElementDocument : public platform::objectstore::ManagedObject {
public:
    static constexpr std::string_view entityName = "ElementDocument";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }

    explicit ManagedElementDocument(Init init);

    // `imageFormatStr`; none when absent or no code. None clears the attribute.
    [[nodiscard]] std::optional<model::ImageFormat> imageFormat() const;
    void setImageFormat(const std::optional<model::ImageFormat>& format);
    // `imageQualityValue`; none apart from 0.
    [[nodiscard]] std::optional<double> imageQuality() const;
    void setImageQuality(const std::optional<double>& quality);
    // `videoFormatStr`; none when absent or no code.
    [[nodiscard]] std::optional<model::VideoFileFormat> videoFileFormat() const;
    void setVideoFileFormat(const std::optional<model::VideoFileFormat>& format);
    // `viewCenterValue`; the zero point when absent or not a point.
    [[nodiscard]] QPointF viewCenter() const;
    void setViewCenter(const QPointF& center);
};

// A project.
class ManagedCompositionDocument : public ManagedElementDocument {
public:
    static constexpr std::string_view entityName = "CompositionDocument";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }
    using ManagedElementDocument::ManagedElementDocument;

    // `aspectRatioStr`; none when absent or no code.
    [[nodiscard]] std::optional<model::AspectRatio> aspectRatio() const;
    void setAspectRatio(const std::optional<model::AspectRatio>& aspectRatio);
    // `cameraDeviceStr`; wideAngleCamera when absent or no code.
    [[nodiscard]] model::CameraDevice cameraDevice() const;
    void setCameraDevice(model::CameraDevice device);
    // `gifFrameDelay`; the default frame rate for a delay that is no case (0 included).
    [[nodiscard]] model::GifFrameRate gifFrameRate() const;
    void setGifFrameRate(model::GifFrameRate rate);
    // `orientationStr`; portrait only for exactly "portrait".
    [[nodiscard]] model::Orientation orientation() const;
    void setOrientation(model::Orientation orientation);
    // `outputResolutionStr`; medium when absent or no code.
    [[nodiscard]] model::OutputResolution outputResolution() const;
    void setOutputResolution(model::OutputResolution resolution);
    // `videoCameraResolutionStr`; none when absent or no code.
    [[nodiscard]] std::optional<model::VideoCameraResolution> videoCameraResolution() const;
    void setVideoCameraResolution(const std::optional<model::VideoCameraResolution>& resolution);
};

// A drawing-editor document.
class ManagedDrawingSequenceDocument : public ManagedElementDocument {
public:
    static constexpr std::string_view entityName = "DrawingSequenceDocument";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }
    using ManagedElementDocument::ManagedElementDocument;

    // The platform's system blue, the fill colour of documents without one.
    [[nodiscard]] static QColor systemBlue();

    // `fillColorObj`; solid system blue when absent or not a colour archive object.
    [[nodiscard]] model::Color fillColor() const;
    void setFillColor(const model::Color& color);
    // `selectedToolStr`; brush when absent or no code.
    [[nodiscard]] model::DrawingToolType selectedTool() const;
    void setSelectedTool(model::DrawingToolType tool);
};

// An entry of the gallery. At insertion it gets a fresh UUID value.
class ManagedGalleryDocument : public platform::objectstore::ManagedObject {
public:
    static constexpr std::string_view entityName = "GalleryDocument";
    static platform::objectstore::FetchRequest fetchRequest() { return { std::string(entityName) }; }

    explicit ManagedGalleryDocument(Init init);

protected:
    void awakeFromInsert() override;
};

} // namespace core_data_model
