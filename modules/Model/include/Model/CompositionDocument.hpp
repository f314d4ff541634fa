#pragma once

#include <Model/CaptureSettings.hpp>
#include <Model/ComposedElement.hpp>
#include <Model/Composition.hpp>
#include <Model/ExportFormat.hpp>
#include <Model/OutputSettings.hpp>
#include <Model/PersistentStoreId.hpp>

#include <QPointF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace model {

// The document of one project: its composition with everything that belongs to the project as a whole (capture
// and output settings, export formats, lock and tutorial flags, layer limit, playhead, selection, view). Copies
// share only the store identifier. Held as an ElementDocument through makeElementDocument.
class CompositionDocument {
public:
    CompositionDocument(Composition composition, std::optional<AspectRatio> aspectRatio, CameraDevice cameraDevice,
        CameraPosition cameraPosition, CaptureType captureType, std::optional<QString> filename,
        GifFrameRate gifFrameRate, std::optional<ImageFormat> imageFormat, std::optional<double> imageQuality,
        bool isLocked, bool isTutorial, std::int64_t maxLayerCount, Orientation orientation,
        OutputResolution outputResolution, std::int64_t playheadTick,
        std::optional<ComposedElement> selectedComposedElement, std::int64_t selectedLayerIndex,
        std::optional<QString> tags, std::optional<QString> title,
        std::optional<VideoCameraResolution> videoCameraResolution, std::optional<VideoFileFormat> videoFileFormat,
        QPointF viewCenter, double viewScale);

    [[nodiscard]] const std::shared_ptr<PersistentStoreId>& persistentStoreId() const { return persistentStoreId_; }

    Composition composition;
    std::optional<AspectRatio> aspectRatio;
    CameraDevice cameraDevice;
    CameraPosition cameraPosition;
    CaptureType captureType;
    std::optional<QString> filename;
    GifFrameRate gifFrameRate;
    std::optional<ImageFormat> imageFormat;
    std::optional<double> imageQuality;
    bool isLocked;
    bool isTutorial;
    // The number of layer rows the project allows.
    std::int64_t maxLayerCount;
    Orientation orientation;
    OutputResolution outputResolution;
    std::int64_t playheadTick;
    // A copy of the selected layer.
    std::optional<ComposedElement> selectedComposedElement;
    std::int64_t selectedLayerIndex;
    std::optional<QString> tags;
    std::optional<QString> title;
    std::optional<VideoCameraResolution> videoCameraResolution;
    std::optional<VideoFileFormat> videoFileFormat;
    QPointF viewCenter;
    double viewScale;

    // The view scales a project keeps: above 0 and up to the largest. The editor's zoom stops at the largest, so
    // what it saves always reads back; damaged data gives huge, zero, negative or no numbers, which readers refuse.
    static constexpr double largestViewScale = 1e6;
    [[nodiscard]] static constexpr bool isViewScaleWithinBounds(double scale)
    {
        return scale > 0 && scale <= largestViewScale;
    }

    // A copy with the view centre and scale replaced, sharing the store identifier; this document is unchanged.
    [[nodiscard]] CompositionDocument setViewCenterScale(const QPointF& center, double scale) const;

    // Every field but the store identifier and maxLayerCount, the composition last. No hashing.
    friend bool operator==(const CompositionDocument& a, const CompositionDocument& b);

private:
    std::shared_ptr<PersistentStoreId> persistentStoreId_;
};

} // namespace model
