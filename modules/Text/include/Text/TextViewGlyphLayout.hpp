#pragma once

#include <AnimatedTransitioning/TransitionTextView.hpp>

#include <platform/ui/TextView.hpp>

#include <vector>

namespace text {

// The glyphs a text view shows, as its own layout placed them, taken at one moment for a text's flight into or
// out of the view. The frame is the view's in `root`'s coordinates.
class TextViewGlyphLayout final : public animated_transitioning::TransitionTextView {
public:
    // Lays the view's text out first.
    TextViewGlyphLayout(platform::ui::TextView& textView, const QWidget& root);

    [[nodiscard]] int glyphCount() const override { return static_cast<int>(glyphs_.size()); }
    [[nodiscard]] bool isGlyphShown(int) const override { return true; }
    [[nodiscard]] std::uint16_t glyph(int index) const override { return glyphs_.at(index).glyph; }
    [[nodiscard]] QRectF glyphBoundingRect(int index) const override { return glyphs_.at(index).inkBox; }
    [[nodiscard]] QPointF lineFragmentOrigin(int index) const override { return glyphs_.at(index).lineOrigin; }
    [[nodiscard]] QPointF locationInLineFragment(int index) const override { return glyphs_.at(index).location; }
    [[nodiscard]] QRectF frame() const override { return frame_; }
    [[nodiscard]] QSizeF boundsSize() const override { return frame_.size(); }
    [[nodiscard]] platform::geometry::EdgeInsets textContainerInset() const override { return inset_; }

private:
    struct Glyph {
        std::uint16_t glyph = 0;
        // y upwards from the baseline
        QRectF inkBox;
        QPointF lineOrigin;
        QPointF location;
    };

    QRectF frame_;
    platform::geometry::EdgeInsets inset_;
    std::vector<Glyph> glyphs_;
};

} // namespace text
