#pragma once

#include <platform/geometry/EdgeInsets.hpp>

#include <QFont>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>

class QTextLayout;

namespace animated_transitioning {

// What the text flight reads of the text editor's text view, once, after the editor's screen is laid out.
class TransitionTextView {
public:
    virtual ~TransitionTextView() = default;

    [[nodiscard]] virtual int glyphCount() const = 0;
    [[nodiscard]] virtual bool isGlyphShown(int index) const = 0;
    // The glyph's index in its font.
    [[nodiscard]] virtual std::uint16_t glyph(int index) const = 0;
    // The glyph's ink box in its font, y upwards from the baseline.
    [[nodiscard]] virtual QRectF glyphBoundingRect(int index) const = 0;
    // The origin of the glyph's line in the text container, and the glyph's baseline point within that line.
    [[nodiscard]] virtual QPointF lineFragmentOrigin(int index) const = 0;
    [[nodiscard]] virtual QPointF locationInLineFragment(int index) const = 0;

    [[nodiscard]] virtual QRectF frame() const = 0;
    [[nodiscard]] virtual QSizeF boundsSize() const = 0;
    [[nodiscard]] virtual platform::geometry::EdgeInsets textContainerInset() const = 0;
};

// A text set by Qt's text layout into a view of the given frame and inset, wrapped to the width inside the inset.
class TextLayoutTransitionTextView final : public TransitionTextView {
public:
    TextLayoutTransitionTextView(
        const QString& text, const QFont& font, const QRectF& frame, platform::geometry::EdgeInsets inset);
    ~TextLayoutTransitionTextView() override;

    [[nodiscard]] int glyphCount() const override;
    [[nodiscard]] bool isGlyphShown(int index) const override;
    [[nodiscard]] std::uint16_t glyph(int index) const override;
    [[nodiscard]] QRectF glyphBoundingRect(int index) const override;
    [[nodiscard]] QPointF lineFragmentOrigin(int index) const override;
    [[nodiscard]] QPointF locationInLineFragment(int index) const override;
    [[nodiscard]] QRectF frame() const override { return frame_; }
    [[nodiscard]] QSizeF boundsSize() const override { return frame_.size(); }
    [[nodiscard]] platform::geometry::EdgeInsets textContainerInset() const override { return inset_; }

private:
    struct Glyph;

    QRectF frame_;
    platform::geometry::EdgeInsets inset_;
    std::vector<Glyph> glyphs_;
};

} // namespace animated_transitioning

namespace animated_transitioning {

// A tool screen that lays a flying text out itself (the text editor): the text flies glyph by glyph into its
// text view. None: the text only fades.
class TextTransitioningTarget {
public:
    virtual ~TextTransitioningTarget() = default;
    [[nodiscard]] virtual const TransitionTextView* transitionTextView() const = 0;
};

} // namespace animated_transitioning
