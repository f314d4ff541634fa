#include <Model/CompositionDocument.hpp>

#include <Model/TextValues.hpp>

namespace model {

CompositionDocument::CompositionDocument(Composition composition, std::optional<AspectRatio> aspectRatio,
    CameraDevice cameraDevice, CameraPosition cameraPosition, CaptureType captureType, std::optional<QString> filename,
    GifFrameRate gifFrameRate, std::optional<ImageFormat> imageFormat, std::optional<double> imageQuality,
    bool isLocked, bool isTutorial, std::int64_t maxLayerCount, Orientation orientation,
    OutputResolution outputResolution, std::int64_t playheadTick,
    std::optional<ComposedElement> selectedComposedElement, std::int64_t selectedLayerIndex,
    std::optional<QString> tags, std::optional<QString> title,
    std::optional<VideoCameraResolution> videoCameraResolution, std::optional<VideoFileFormat> videoFileFormat,
    QPointF viewCenter, double viewScale)
    : composition(std::move(composition))
    , aspectRatio(aspectRatio)
    , cameraDevice(cameraDevice)
    , cameraPosition(cameraPosition)
    , captureType(captureType)
    , filename(std::move(filename))
    , gifFrameRate(gifFrameRate)
    , imageFormat(imageFormat)
    , imageQuality(imageQuality)
    , isLocked(isLocked)
    , isTutorial(isTutorial)
    , maxLayerCount(maxLayerCount)
    , orientation(orientation)
    , outputResolution(outputResolution)
    , playheadTick(playheadTick)
    , selectedComposedElement(std::move(selectedComposedElement))
    , selectedLayerIndex(selectedLayerIndex)
    , tags(std::move(tags))
    , title(std::move(title))
    , videoCameraResolution(videoCameraResolution)
    , videoFileFormat(videoFileFormat)
    , viewCenter(viewCenter)
    , viewScale(viewScale)
    , persistentStoreId_(PersistentStoreId::make())
{
}

CompositionDocument CompositionDocument::setViewCenterScale(const QPointF& center, double scale) const
{
    CompositionDocument copy = *this;
    copy.viewCenter = center;
    copy.viewScale = scale;
    return copy;
}

bool operator==(const CompositionDocument& a, const CompositionDocument& b)
{
    return a.aspectRatio == b.aspectRatio && a.cameraDevice == b.cameraDevice && a.cameraPosition == b.cameraPosition
        && a.captureType == b.captureType && textEqual(a.filename, b.filename) && a.gifFrameRate == b.gifFrameRate
        && a.imageFormat == b.imageFormat && a.imageQuality == b.imageQuality && a.isLocked == b.isLocked
        && a.isTutorial == b.isTutorial && a.orientation == b.orientation && a.outputResolution == b.outputResolution
        && a.playheadTick == b.playheadTick && a.selectedComposedElement == b.selectedComposedElement
        && a.selectedLayerIndex == b.selectedLayerIndex && textEqual(a.tags, b.tags) && textEqual(a.title, b.title)
        && a.videoCameraResolution == b.videoCameraResolution && a.videoFileFormat == b.videoFileFormat
        && a.viewCenter.x() == b.viewCenter.x() && a.viewCenter.y() == b.viewCenter.y() && a.viewScale == b.viewScale
        && a.composition == b.composition;
}

} // namespace model
