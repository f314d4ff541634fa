#include <CoreDataModel/ManagedElementDocument.hpp>

#include <CoreDataModel/CodedAttributes.hpp>

#include <Model/ColorSerializer.hpp>

#include <platform/archive/ArchiveObject.hpp>

#include <QUuid>

namespace core_data_model {

namespace objectstore = platform::objectstore;
namespace archive = platform::archive;

namespace {

// Stores a code, or clears the attribute for none.
template <typename Enum>
void setCode(objectstore::ManagedObject& object, std::string_view key, const std::optional<Enum>& value)
{
    object.setValue(key, value ? objectstore::Value(model::rawValue(*value)) : objectstore::Value());
}

// The case whose code the attribute holds exactly; none when absent or no code.
template <typename Parse>
auto codeValue(const objectstore::ManagedObject& object, std::string_view key, Parse parse)
    -> decltype(parse(QStringView()))
{
    const std::optional<QString> text = object.string(key);
    if (!text) {
        return std::nullopt;
    }
    return parse(QStringView(*text));
}

} // namespace

ManagedElementDocument::ManagedElementDocument(Init init)
    : ManagedObject(std::move(init))
{
}

std::optional<model::ImageFormat> ManagedElementDocument::imageFormat() const
{
    return model::imageFormatFromRawValue(string("imageFormatStr"));
}

void ManagedElementDocument::setImageFormat(const std::optional<model::ImageFormat>& format)
{
    setCode(*this, "imageFormatStr", format);
}

std::optional<double> ManagedElementDocument::imageQuality() const
{
    return real("imageQualityValue");
}

void ManagedElementDocument::setImageQuality(const std::optional<double>& quality)
{
    setValue("imageQualityValue", quality ? objectstore::Value(*quality) : objectstore::Value());
}

std::optional<model::VideoFileFormat> ManagedElementDocument::videoFileFormat() const
{
    return model::videoFileFormatFromRawValue(string("videoFormatStr"));
}

void ManagedElementDocument::setVideoFileFormat(const std::optional<model::VideoFileFormat>& format)
{
    setCode(*this, "videoFormatStr", format);
}

QPointF ManagedElementDocument::viewCenter() const
{
    return coded::boxedValue<QPointF>(*this, "viewCenterValue").value_or(QPointF(0, 0));
}

void ManagedElementDocument::setViewCenter(const QPointF& center)
{
    coded::setBoxedValue(*this, "viewCenterValue", center);
}

std::optional<model::AspectRatio> ManagedCompositionDocument::aspectRatio() const
{
    return codeValue(*this, "aspectRatioStr", model::aspectRatioFromRawValue);
}

void ManagedCompositionDocument::setAspectRatio(const std::optional<model::AspectRatio>& aspectRatio)
{
    setCode(*this, "aspectRatioStr", aspectRatio);
}

model::CameraDevice ManagedCompositionDocument::cameraDevice() const
{
    return codeValue(*this, "cameraDeviceStr", model::cameraDeviceFromRawValue)
        .value_or(model::CameraDevice::wideAngleCamera);
}

void ManagedCompositionDocument::setCameraDevice(model::CameraDevice device)
{
    setCode(*this, "cameraDeviceStr", std::optional(device));
}

model::GifFrameRate ManagedCompositionDocument::gifFrameRate() const
{
    return model::gifFrameRateFromRawValue(integer("gifFrameDelay").value_or(0)).value_or(model::defaultGifFrameRate);
}

void ManagedCompositionDocument::setGifFrameRate(model::GifFrameRate rate)
{
    setValue("gifFrameDelay", model::rawValue(rate));
}

model::Orientation ManagedCompositionDocument::orientation() const
{
    return string("orientationStr") == QStringLiteral("portrait") ? model::Orientation::portrait
                                                                  : model::Orientation::landscape;
}

void ManagedCompositionDocument::setOrientation(model::Orientation orientation)
{
    setCode(*this, "orientationStr", std::optional(orientation));
}

model::OutputResolution ManagedCompositionDocument::outputResolution() const
{
    return codeValue(*this, "outputResolutionStr", model::outputResolutionFromRawValue)
        .value_or(model::OutputResolution::medium);
}

void ManagedCompositionDocument::setOutputResolution(model::OutputResolution resolution)
{
    setCode(*this, "outputResolutionStr", std::optional(resolution));
}

std::optional<model::VideoCameraResolution> ManagedCompositionDocument::videoCameraResolution() const
{
    return codeValue(*this, "videoCameraResolutionStr", model::videoCameraResolutionFromRawValue);
}

void ManagedCompositionDocument::setVideoCameraResolution(const std::optional<model::VideoCameraResolution>& resolution)
{
    setCode(*this, "videoCameraResolutionStr", resolution);
}

QColor ManagedDrawingSequenceDocument::systemBlue()
{
    return QColor::fromRgb(0, 122, 255);
}

model::Color ManagedDrawingSequenceDocument::fillColor() const
{
    const std::any stored = object("fillColorObj");
    if (const auto* archived = std::any_cast<archive::ArchiveObject>(&stored)) {
        if (const auto serializer = archived->asCodable<model::ColorSerializer>()) {
            return serializer->color();
        }
    }
    return model::Color::solid(systemBlue());
}

void ManagedDrawingSequenceDocument::setFillColor(const model::Color& color)
{
    setObject("fillColorObj", archive::ArchiveObject::codable(std::make_shared<model::ColorSerializer>(color)));
}

model::DrawingToolType ManagedDrawingSequenceDocument::selectedTool() const
{
    return codeValue(*this, "selectedToolStr", model::drawingToolTypeFromRawValue)
        .value_or(model::DrawingToolType::brush);
}

void ManagedDrawingSequenceDocument::setSelectedTool(model::DrawingToolType tool)
{
    setCode(*this, "selectedToolStr", std::optional(tool));
}

ManagedGalleryDocument::ManagedGalleryDocument(Init init)
    : ManagedObject(std::move(init))
{
}

void ManagedGalleryDocument::awakeFromInsert()
{
    setValue("uuid", QUuid::createUuid());
}

} // namespace core_data_model
