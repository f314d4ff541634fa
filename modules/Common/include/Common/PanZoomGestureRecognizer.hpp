#pragma once

#include <platform/ui/GestureRecognizer.hpp>

namespace common {

// Pan and pinch in one continuous gesture, with one finger (when allowed) or two. `location` moves with
// the fingers and `scale` with their spread, both without jumps when a finger comes or goes, so that content
// transformed by them stays under the fingers. Ctrl with the wheel and a trackpad's zoom pinch at the
// pointer; the middle mouse button pans.
class PanZoomGestureRecognizer : public platform::ui::GestureRecognizer {
    Q_OBJECT

public:
    static constexpr double panHysteresis = 10.0;
    static constexpr double pinchHysteresis = 8.0;

    explicit PanZoomGestureRecognizer(QObject* parent = nullptr);

    // When false only two-finger gestures are recognised (the middle mouse button still pans).
    bool isSingleTouchAllowed() const { return singleTouchAllowed_; }
    void setSingleTouchAllowed(bool allowed) { singleTouchAllowed_ = allowed; }

    QPointF location(const QWidget* view) const override;
    // The pinch factor since the gesture began; 1 at the start.
    double scale() const { return scale_; }

protected:
    void touchesBegan(const std::vector<platform::ui::Touch>& touches) override;
    void touchesMoved(const std::vector<platform::ui::Touch>& touches) override;
    void touchesEnded(const std::vector<platform::ui::Touch>& touches) override;
    void reset() override;
    bool acceptsTouch(const platform::ui::Touch& touch) const override;
    bool handlesZoom() const override { return true; }
    void zoom(platform::ui::ZoomPhase phase, double factor, const QPointF& globalPosition) override;

private:
    // Centroid and spread of the first two touches, leaving out the lifted ones.
    QPointF centroidOf(const std::vector<platform::ui::Touch>& lifted) const;
    double spreadOf(const std::vector<platform::ui::Touch>& lifted) const;
    void rebase(const std::vector<platform::ui::Touch>& lifted);
    bool hasEnoughTouches() const;

    bool singleTouchAllowed_ = true;
    QPointF offset_;
    QPointF start_;
    QPointF reported_;
    double scale_ = 1.0;
    double baseScale_ = 1.0;
    double startSpread_ = 0.0;
};

} // namespace common
