#pragma once

#include <FennicModel/FennicCanvasClip.hpp>
#include <FennicModel/FennicCanvasComposedClip.hpp>
#include <FennicModel/FennicComposition.hpp>
#include <FennicModel/FennicDrawingSequence.hpp>

#include <Codable/ElementKindDispatch.hpp>
#include <Model/ComposableElementWrapper.hpp>
#include <Model/ComposedElement.hpp>
#include <RenderingModel/Keyframe.hpp>

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace fennic_import {

// What one conversion keeps while it recurses: the elements already made, by clip GUID, with the number of layers
// each expands to, and how deep the placements go.
struct ConvertedClips {
    struct Entry {
        model::ComposableElementWrapper element;
        std::int64_t expandedLayers = 0;
    };
    std::map<QString, Entry> byGuid;
    int depth = 0;
};

// A main clip as an element of the document model: a drawing sequence or a composition whose layers are its
// placements, at 60 ticks a second. A clip placed more than once becomes one element, shared. Throws
// FennicConversionException (unimplementedClipType, nilCanvasClip, limitExceeded).
[[nodiscard]] model::ComposableElementWrapper convertCanvasClip(
    const fennic_model::FennicCanvasClip& clip, const codable::ElementKindDispatch& dispatch);
[[nodiscard]] model::ComposableElementWrapper convertCanvasClip(const fennic_model::FennicCanvasClip& clip,
    ConvertedClips& convertedClips, const codable::ElementKindDispatch& dispatch);
[[nodiscard]] model::ComposableElementWrapper convertDrawingSequence(
    const fennic_model::FennicDrawingSequence& sequence, ConvertedClips& convertedClips);
[[nodiscard]] model::ComposableElementWrapper convertComposition(const fennic_model::FennicComposition& composition,
    ConvertedClips& convertedClips, const codable::ElementKindDispatch& dispatch);
[[nodiscard]] model::ComposedElement convertComposedClip(const fennic_model::FennicCanvasComposedClip& composedClip,
    ConvertedClips& convertedClips, const codable::ElementKindDispatch& dispatch);
// Throws FennicConversionException(limitExceeded) for a tick whose double leaves the 64-bit range.
[[nodiscard]] std::vector<rendering_model::KeyframePointer> convertKeyframes(
    const fennic_model::FennicMutableKeyframeRenderingModel& renderingModel);

} // namespace fennic_import
