#pragma once

#include <AnimatedTransitioning/TransitionTextView.hpp>

#include <Model/FontAtlas.hpp>
#include <Model/TextElement.hpp>
#include <Worker/TextMesh.hpp>

#include <vector>

namespace animated_transitioning {

// The glyphs of the text view that the atlas can draw, in glyph order, each in text-container coordinates.
[[nodiscard]] std::vector<worker::GlyphPlacement> shownTextViewGlyphs(
    const TransitionTextView& textView, const model::FontAtlas& atlas);

// For each of the element's glyphs, in order, the place of the same glyph in the text view about its centre: the
// first text-view glyph of that number not taken yet; none left: a point at the element glyph's own centre.
[[nodiscard]] std::vector<worker::GlyphPlacement> matchedGlyphs(const std::vector<worker::GlyphPlacement>& elementGlyphs,
    std::vector<worker::GlyphPlacement> textViewGlyphs, const TransitionTextView& textView);

// The glyphs at the progress, pairwise for as many pairs as the shorter list has: numbers from the first list,
// centres and sizes interpolated.
[[nodiscard]] std::vector<worker::GlyphPlacement> interpolatedGlyphs(const std::vector<worker::GlyphPlacement>& from,
    const std::vector<worker::GlyphPlacement>& to, double progress);

// The bounds adjustment that makes the element's bounds those of the text view at the end of the flight.
[[nodiscard]] platform::geometry::EdgeInsets endBoundsAdjustment(
    const model::TextElement& element, const TransitionTextView& textView);

} // namespace animated_transitioning
