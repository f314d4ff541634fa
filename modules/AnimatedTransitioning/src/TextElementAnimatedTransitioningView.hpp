#pragma once

#include "ComposerAnimatedTransitioningView.hpp"
#include <AnimatedTransitioning/TransitionTextView.hpp>

#include <Worker/TextMesh.hpp>

#include <memory>
#include <vector>

namespace worker {
class TextElementWorker;
}

namespace animated_transitioning {

// The flight of a text layer into or out of the text editor: besides the whole element, every glyph moves from
// its place in the layer's own layout (progress 0) to the same glyph's place in the editor's text view (1). The
// layer's worker is rewritten in place each frame, so it must be one made for the flight.
class TextElementAnimatedTransitioningView final : public ComposerAnimatedTransitioningView {
    Q_OBJECT

public:
    // The layer must be a text layer with a text worker.
    TextElementAnimatedTransitioningView(model::ComposedElement composedElement, const QTransform& fromTransform,
        const QTransform& toTransform, const TransitionTextView& textView, const QRect& frame,
        QWidget* parent = nullptr);

    void render(double progress, const std::function<void()>& completion = {}) override;

    [[nodiscard]] const std::vector<worker::GlyphPlacement>& elementGlyphs() const { return glyphInfos0_; }
    [[nodiscard]] const std::vector<worker::GlyphPlacement>& textViewGlyphs() const { return glyphInfos1_; }
    [[nodiscard]] const platform::geometry::EdgeInsets& endAdjustment() const { return boundsAdj1_; }

private:
    std::shared_ptr<worker::TextElementWorker> textElementWorker_;
    std::vector<worker::GlyphPlacement> glyphInfos0_;
    std::vector<worker::GlyphPlacement> glyphInfos1_;
    platform::geometry::EdgeInsets boundsAdj1_;
};

} // namespace animated_transitioning
