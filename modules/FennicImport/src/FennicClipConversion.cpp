#include <FennicImport/FennicClipConversion.hpp>
#include <FennicImport/FennicConversionError.hpp>
#include <FennicImport/FennicDrawingConversion.hpp>

#include <Common/Constants.hpp>
#include <Model/Composition.hpp>
#include <Model/DrawingSequence.hpp>
#include <RenderingModel/KeyframeRenderingModel.hpp>

#include <QUuid>

#include <algorithm>

namespace fennic_import {

using namespace fennic_model;

namespace {

// Placements nested deeper than this, or more layers than this counting repeats, are refused: a document could
// otherwise place itself or expand without end.
constexpr int maxDepth = 32;
constexpr std::int64_t maxExpandedLayers = 100'000;
constexpr std::int64_t documentTicksPerSecond = 30;

std::int64_t convertedTick(std::int64_t tick)
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(tick, common::Constants::ticksPerSecondInt, &product)) {
        throw FennicConversionException(FennicConversionError::limitExceeded, "a tick out of range");
    }
    return product / documentTicksPerSecond;
}

std::int64_t expandedLayers(const ConvertedClips& convertedClips, const QString& guid)
{
    const auto found = convertedClips.byGuid.find(guid);
    return found == convertedClips.byGuid.end() ? 0 : found->second.expandedLayers;
}

// The depth of one placement's conversion, restored on the way out, by exception too.
class Nesting {
public:
    explicit Nesting(ConvertedClips& convertedClips)
        : convertedClips_(convertedClips)
    {
        if (++convertedClips_.depth > maxDepth) {
            --convertedClips_.depth;
            throw FennicConversionException(FennicConversionError::limitExceeded, "placements nested too deep");
        }
    }
    ~Nesting() { --convertedClips_.depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    ConvertedClips& convertedClips_;
};

} // namespace

std::vector<rendering_model::KeyframePointer> convertKeyframes(const FennicMutableKeyframeRenderingModel& renderingModel)
{
    std::vector<rendering_model::KeyframePointer> keyframes;
    keyframes.reserve(renderingModel.keyframes().size());
    for (const auto& keyframe : renderingModel.keyframes()) {
        keyframes.push_back(rendering_model::Keyframe::make(convertedTick(keyframe->tick()), keyframe->anchor(),
            keyframe->rotation(), keyframe->scale(), keyframe->opacity(), keyframe->path(),
            static_cast<rendering_model::KeyframeRotationStyle>(keyframe->rotationStyle()), keyframe->extraRotations(),
            keyframe->rate()));
    }
    return keyframes;
}

model::ComposableElementWrapper convertDrawingSequence(const FennicDrawingSequence& sequence, ConvertedClips& convertedClips)
{
    if (const auto cached = convertedClips.byGuid.find(sequence.guid()); cached != convertedClips.byGuid.end()) {
        return cached->second.element;
    }
    std::vector<model::Drawing> drawings;
    drawings.reserve(sequence.drawings().size());
    for (const auto& drawing : sequence.drawings()) {
        drawings.push_back(convertDrawing(*drawing));
    }
    model::ComposableElementWrapper element(model::DrawingSequence(
        QUuid::createUuid(), std::move(drawings), sequence.framesPerSecond(), std::nullopt, platform::geometry::Offset {}));
    convertedClips.byGuid.insert_or_assign(sequence.guid(), ConvertedClips::Entry { element, 0 });
    return element;
}

model::ComposedElement convertComposedClip(const FennicCanvasComposedClip& composedClip,
    ConvertedClips& convertedClips, const codable::ElementKindDispatch& dispatch)
{
    const std::shared_ptr<const FennicCanvasClip> placed = composedClip.clip();
    if (!placed) {
        throw FennicConversionException(FennicConversionError::nilCanvasClip, composedClip.guid().toStdString());
    }
    model::ComposableElementWrapper element = [&] {
        const Nesting nesting(convertedClips);
        return convertCanvasClip(*placed, convertedClips, dispatch);
    }();
    std::vector<rendering_model::KeyframePointer> keyframes = convertKeyframes(*composedClip.renderingModel());
    const std::int64_t startTick = convertedTick(composedClip.startTick());
    std::int64_t endTick = 0;
    if (!keyframes.empty() && __builtin_add_overflow(startTick, keyframes.back()->tick(), &endTick)) {
        throw FennicConversionException(FennicConversionError::limitExceeded, "a layer ends out of range");
    }
    std::shared_ptr<model::Worker> worker = dispatch.makeWorker(element);
    return model::ComposedElement(1.0F, std::nullopt, std::nullopt, std::move(element), QUuid::createUuid(), false,
        composedClip.layerIndex(), nullptr, nullptr,
        std::make_shared<rendering_model::KeyframeRenderingModel>(std::move(keyframes)), startTick, std::nullopt, 0,
        std::move(worker));
}

model::ComposableElementWrapper convertComposition(
    const FennicComposition& composition, ConvertedClips& convertedClips, const codable::ElementKindDispatch& dispatch)
{
    if (const auto cached = convertedClips.byGuid.find(composition.guid()); cached != convertedClips.byGuid.end()) {
        return cached->second.element;
    }
    const auto& placements = composition.canvasComposedClips();
    std::int64_t highest = placements.empty() ? -1 : placements.front()->layerIndex();
    for (const auto& composedClip : placements) {
        highest = std::max(highest, composedClip->layerIndex());
    }
    std::vector<std::shared_ptr<FennicCanvasComposedClip>> renumbered;
    renumbered.reserve(composition.canvasComposedClips().size());
    for (const auto& composedClip : composition.canvasComposedClips()) {
        std::int64_t layerIndex = 0;
        if (__builtin_sub_overflow(highest, composedClip->layerIndex(), &layerIndex)) {
            throw FennicConversionException(FennicConversionError::limitExceeded, "a layer index out of range");
        }
        renumbered.push_back(composedClip->copy(layerIndex));
    }
    std::stable_sort(renumbered.begin(), renumbered.end(), [](const auto& a, const auto& b) {
        if (a->layerIndex() != b->layerIndex()) {
            return a->layerIndex() < b->layerIndex();
        }
        return a->startTick() < b->startTick();
    });

    std::vector<model::ComposedElement> layers;
    layers.reserve(renumbered.size());
    std::int64_t expanded = 0;
    for (const auto& composedClip : renumbered) {
        layers.push_back(convertComposedClip(*composedClip, convertedClips, dispatch));
        expanded += 1 + expandedLayers(convertedClips, composedClip->clip()->guid());
        if (expanded > maxExpandedLayers) {
            throw FennicConversionException(FennicConversionError::limitExceeded, "too many layers");
        }
    }
    model::ComposableElementWrapper element(
        model::Composition(composition.canvasFrame(), std::move(layers), QUuid::createUuid()));
    convertedClips.byGuid.insert_or_assign(composition.guid(), ConvertedClips::Entry { element, expanded });
    return element;
}

model::ComposableElementWrapper convertCanvasClip(
    const FennicCanvasClip& clip, ConvertedClips& convertedClips, const codable::ElementKindDispatch& dispatch)
{
    if (const auto* sequence = dynamic_cast<const FennicDrawingSequence*>(&clip)) {
        return convertDrawingSequence(*sequence, convertedClips);
    }
    if (const auto* composition = dynamic_cast<const FennicComposition*>(&clip)) {
        return convertComposition(*composition, convertedClips, dispatch);
    }
    throw FennicConversionException(FennicConversionError::unimplementedClipType, std::string(clip.archiveClassName()));
}

model::ComposableElementWrapper convertCanvasClip(const FennicCanvasClip& clip, const codable::ElementKindDispatch& dispatch)
{
    ConvertedClips convertedClips;
    return convertCanvasClip(clip, convertedClips, dispatch);
}

} // namespace fennic_import
