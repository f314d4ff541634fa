#include <AnimatedTransitioning/TextTransitionGlyphs.hpp>

#include <algorithm>

namespace animated_transitioning {

std::vector<worker::GlyphPlacement> shownTextViewGlyphs(
    const TransitionTextView& textView, const model::FontAtlas& atlas)
{
    std::vector<worker::GlyphPlacement> glyphs;
    for (int index = 0; index < textView.glyphCount(); ++index) {
        const std::uint16_t glyph = textView.glyph(index);
        if (!textView.isGlyphShown(index) || !atlas.glyphDescriptorMap.contains(glyph)) {
            continue;
        }
        const QRectF box = textView.glyphBoundingRect(index);
        const QPointF line = textView.lineFragmentOrigin(index);
        const QPointF location = textView.locationInLineFragment(index);
        glyphs.push_back({ glyph,
            QRectF(box.left() + line.x() + location.x(), line.y() + location.y() - box.bottom(), box.width(),
                box.height()) });
    }
    return glyphs;
}

std::vector<worker::GlyphPlacement> matchedGlyphs(const std::vector<worker::GlyphPlacement>& elementGlyphs,
    std::vector<worker::GlyphPlacement> textViewGlyphs, const TransitionTextView& textView)
{
    const platform::geometry::EdgeInsets inset = textView.textContainerInset();
    const QSizeF bounds = textView.boundsSize();
    const QPointF aboutCentre(inset.left - bounds.width() / 2, inset.top - bounds.height() / 2);
    std::vector<worker::GlyphPlacement> matched;
    matched.reserve(elementGlyphs.size());
    for (const auto& element : elementGlyphs) {
        const auto found = std::find_if(textViewGlyphs.begin(), textViewGlyphs.end(),
            [&element](const worker::GlyphPlacement& candidate) { return candidate.glyph == element.glyph; });
        if (found == textViewGlyphs.end()) {
            matched.push_back({ element.glyph, QRectF(element.rect.center(), QSizeF(0, 0)) });
            continue;
        }
        matched.push_back({ element.glyph, found->rect.translated(aboutCentre) });
        textViewGlyphs.erase(found);
    }
    return matched;
}

std::vector<worker::GlyphPlacement> interpolatedGlyphs(const std::vector<worker::GlyphPlacement>& from,
    const std::vector<worker::GlyphPlacement>& to, double progress)
{
    const std::size_t count = std::min(from.size(), to.size());
    std::vector<worker::GlyphPlacement> glyphs;
    glyphs.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const QRectF& a = from[i].rect;
        const QRectF& b = to[i].rect;
        const QPointF centre = a.center() + (b.center() - a.center()) * progress;
        const QSizeF size = a.size() + (b.size() - a.size()) * progress;
        glyphs.push_back({ from[i].glyph, QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size) });
    }
    return glyphs;
}

platform::geometry::EdgeInsets endBoundsAdjustment(
    const model::TextElement& element, const TransitionTextView& textView)
{
    const QRectF bounds = element.layoutRect.adjusted(-element.margin, -element.margin, element.margin, element.margin);
    const QRectF frame = textView.frame();
    const platform::geometry::EdgeInsets inset = textView.textContainerInset();
    const double vertical = (inset.top + inset.bottom + bounds.height() - frame.height()) * 0.5;
    const double horizontal = (inset.left + inset.right + bounds.width() - frame.width()) * 0.5;
    return { vertical, horizontal, vertical, horizontal };
}

} // namespace animated_transitioning
