#include <DictionaryRepresentable/DictionaryErrors.hpp>
#include <DictionaryRepresentable/DocumentDictionary.hpp>

#include "IdRecording.hpp"
#include "LayerReading.hpp"
#include "ValueForms.hpp"

#include <algorithm>

namespace dictionary_representable {

namespace {

const QString aspectRatioKey = QStringLiteral("aspectRatio");
const QString cameraDeviceKey = QStringLiteral("cameraDevice");
const QString cameraPositionKey = QStringLiteral("cameraPosition");
const QString captureTypeKey = QStringLiteral("captureType");
const QString compositionKey = QStringLiteral("composition");
const QString filenameKey = QStringLiteral("filename");
const QString gifFrameRateKey = QStringLiteral("gifFrameRate");
const QString imageFormatKey = QStringLiteral("imageFormat");
const QString imageQualityKey = QStringLiteral("imageQuality");
const QString lockedKey = QStringLiteral("locked");
const QString maxLayerCountKey = QStringLiteral("maxLayerCount");
const QString orientationKey = QStringLiteral("orientation");
const QString outputResolutionKey = QStringLiteral("outputResolution");
const QString playheadTickKey = QStringLiteral("playheadTick");
const QString selectedComposedElementIndexKey = QStringLiteral("selectedComposedElementIndex");
const QString selectedLayerIndexKey = QStringLiteral("selectedLayerIndex");
const QString tagsKey = QStringLiteral("tags");
const QString titleKey = QStringLiteral("title");
const QString tutorialKey = QStringLiteral("tutorial");
const QString videoCameraResolutionKey = QStringLiteral("videoCameraResolution");
const QString videoFormatKey = QStringLiteral("videoFormat");
const QString videoResolutionKey = QStringLiteral("videoResolution");
const QString viewCenterKey = QStringLiteral("viewCenter");
const QString viewScaleKey = QStringLiteral("viewScale");

constexpr std::int64_t defaultMaxLayerCount = 3;

using E = CompositionDocumentDictionaryError;
using X = CompositionDocumentDictionaryException;

struct ResolutionSettings {
    std::optional<model::AspectRatio> aspectRatio;
    model::OutputResolution outputResolution;
    std::optional<model::VideoCameraResolution> videoCameraResolution;
};

// Older documents kept one output frame size; its preset's position picks the camera and output resolutions of
// the same position.
ResolutionSettings legacyResolution(const QSizeF& videoResolution)
{
    const std::optional<model::VideoPreset> preset = model::videoPresetFromSize(videoResolution);
    if (!preset) {
        throw X(E::illegalCameraResolution);
    }
    const auto position
        = static_cast<std::size_t>(std::find(model::allVideoPresets.begin(), model::allVideoPresets.end(), *preset)
            - model::allVideoPresets.begin());
    const model::AspectRatio aspectRatio
        = *preset == model::VideoPreset::vga640x480 ? model::AspectRatio::ar4x3 : model::AspectRatio::ar16x9;
    return { aspectRatio, model::allOutputResolutions.at(position), model::allVideoCameraResolutions.at(position) };
}

ResolutionSettings readResolution(const Dictionary& dictionary)
{
    if (const std::optional<QSizeF> videoResolution = forms::size(dictionary, videoResolutionKey)) {
        return legacyResolution(*videoResolution);
    }
    const std::optional<QString> aspectRatio = forms::string(dictionary, aspectRatioKey);
    const std::optional<QString> outputResolution = forms::string(dictionary, outputResolutionKey);
    const std::optional<model::OutputResolution> output
        = outputResolution ? model::outputResolutionFromRawValue(*outputResolution) : std::nullopt;
    if (!output) {
        throw X(E::nilOutputResolution);
    }
    const std::optional<QString> cameraResolution = forms::string(dictionary, videoCameraResolutionKey);
    return {
        aspectRatio ? model::aspectRatioFromRawValue(*aspectRatio) : std::nullopt,
        *output,
        cameraResolution ? model::videoCameraResolutionFromRawValue(*cameraResolution) : std::nullopt,
    };
}

template <typename Enum, typename Lookup>
Enum enumOr(const Dictionary& dictionary, const QString& key, Lookup lookup, Enum fallback)
{
    const std::optional<QString> text = forms::string(dictionary, key);
    const std::optional<Enum> value = text ? lookup(*text) : std::nullopt;
    return value.value_or(fallback);
}

std::optional<model::ComposedElement> selectedLayer(const Dictionary& dictionary, const model::Composition& composition)
{
    const std::optional<std::int64_t> index = forms::integer(dictionary, selectedComposedElementIndexKey);
    if (!index) {
        return std::nullopt;
    }
    if (*index < 0 || *index >= static_cast<std::int64_t>(composition.composedElements.size())) {
        throw X(E::illegalSelectedComposedElementIndex);
    }
    return composition.composedElements[static_cast<std::size_t>(*index)];
}

} // namespace

Dictionary dictionary(const model::CompositionDocument& document)
{
    forms::Builder builder;
    builder.dictionary(compositionKey, dictionary(document.composition))
        .point(viewCenterKey, document.viewCenter)
        .float64(viewScaleKey, document.viewScale)
        .integer(playheadTickKey, document.playheadTick)
        .integer(selectedLayerIndexKey, document.selectedLayerIndex)
        .string(cameraDeviceKey, model::rawValue(document.cameraDevice))
        .string(cameraPositionKey, model::rawValue(document.cameraPosition))
        .string(captureTypeKey, model::rawValue(document.captureType))
        .integer(gifFrameRateKey, model::rawValue(document.gifFrameRate))
        .boolean(lockedKey, document.isLocked)
        .boolean(tutorialKey, document.isTutorial)
        .integer(maxLayerCountKey, document.maxLayerCount)
        .string(orientationKey, model::rawValue(document.orientation))
        .string(outputResolutionKey, model::rawValue(document.outputResolution));
    if (document.selectedComposedElement) {
        const auto& layers = document.composition.composedElements;
        const auto found = std::find(layers.begin(), layers.end(), *document.selectedComposedElement);
        if (found != layers.end()) {
            builder.integer(selectedComposedElementIndexKey, found - layers.begin());
        }
    }
    builder.optionalRawValue(aspectRatioKey, document.aspectRatio)
        .optionalString(filenameKey, document.filename)
        .optionalRawValue(imageFormatKey, document.imageFormat)
        .optionalFloat64(imageQualityKey, document.imageQuality)
        .optionalString(tagsKey, document.tags)
        .optionalString(titleKey, document.title)
        .optionalRawValue(videoCameraResolutionKey, document.videoCameraResolution)
        .optionalRawValue(videoFormatKey, document.videoFileFormat);
    return builder.build();
}

model::CompositionDocument compositionDocumentFromDictionary(
    const Dictionary& dictionary, IdMap& idMap, const LayerReadingServices& services)
{
    const Dictionary* compositionForm = forms::dictionary(dictionary, compositionKey);
    if (compositionForm == nullptr) {
        throw X(E::nilComposition);
    }
    ReadSession session(services);
    model::Composition composition = layer_reading::readComposition(*compositionForm, idMap, session);
    // The project's own canvas; a nested composition's may be empty (drawing-product groups have none).
    if (!model::Composition::isCanvasFrameWithinBounds(composition.canvasFrame)) {
        throw CompositionDictionaryException(CompositionDictionaryError::nilCanvasFrame);
    }

    const QPointF viewCenter = requireValue<X>(forms::point(dictionary, viewCenterKey), E::nilViewCenter);
    const double viewScale = requireValue<X>(
        withinBounds(forms::float64(dictionary, viewScaleKey), model::CompositionDocument::isViewScaleWithinBounds),
        E::nilViewScale);
    const std::int64_t playheadTick = requireValue<X>(forms::integer(dictionary, playheadTickKey), E::nilPlayheadTick);
    const std::int64_t selectedLayerIndex
        = requireValue<X>(forms::integer(dictionary, selectedLayerIndexKey), E::nilSelectedLayerIndex);
    const std::optional<QString> cameraPositionText = forms::string(dictionary, cameraPositionKey);
    const model::CameraPosition cameraPosition
        = requireValue<X>(cameraPositionText ? model::cameraPositionFromRawValue(*cameraPositionText) : std::nullopt,
            E::nilCameraPosition);
    const bool isLocked = requireValue<X>(forms::boolean(dictionary, lockedKey), E::nilLocked);
    const ResolutionSettings resolution = readResolution(dictionary);

    const std::optional<std::int64_t> gifFrameRateValue = forms::integer(dictionary, gifFrameRateKey);
    const model::GifFrameRate gifFrameRate
        = (gifFrameRateValue ? model::gifFrameRateFromRawValue(*gifFrameRateValue) : std::nullopt)
              .value_or(model::defaultGifFrameRate);
    const model::CameraDevice cameraDevice = enumOr(
        dictionary, cameraDeviceKey, [](const QString& text) { return model::cameraDeviceFromRawValue(text); },
        model::CameraDevice::wideAngleCamera);
    const model::CaptureType captureType = enumOr(
        dictionary, captureTypeKey, [](const QString& text) { return model::captureTypeFromRawValue(text); },
        model::CaptureType::video);
    std::optional<QString> filename = forms::string(dictionary, filenameKey);
    const std::optional<model::ImageFormat> imageFormat
        = model::imageFormatFromRawValue(forms::string(dictionary, imageFormatKey));
    const std::optional<double> imageQuality = forms::float64(dictionary, imageQualityKey);
    const bool isTutorial = forms::boolean(dictionary, tutorialKey).value_or(false);
    const std::int64_t maxLayerCount = forms::integer(dictionary, maxLayerCountKey).value_or(defaultMaxLayerCount);
    const model::Orientation orientation = forms::string(dictionary, orientationKey) == QStringLiteral("portrait")
        ? model::Orientation::portrait
        : model::Orientation::landscape;
    std::optional<QString> tags = forms::string(dictionary, tagsKey);
    std::optional<QString> title = forms::string(dictionary, titleKey);
    const std::optional<model::VideoFileFormat> videoFileFormat
        = model::videoFileFormatFromRawValue(forms::string(dictionary, videoFormatKey));
    std::optional<model::ComposedElement> selectedComposedElement = selectedLayer(dictionary, composition);

    session.commit();
    return model::CompositionDocument(std::move(composition), resolution.aspectRatio, cameraDevice, cameraPosition,
        captureType, std::move(filename), gifFrameRate, imageFormat, imageQuality, isLocked, isTutorial, maxLayerCount,
        orientation, resolution.outputResolution, playheadTick, std::move(selectedComposedElement), selectedLayerIndex,
        std::move(tags), std::move(title), resolution.videoCameraResolution, videoFileFormat, viewCenter, viewScale);
}

} // namespace dictionary_representable
