#pragma once

#include <platform/ui/GestureRecognizer.hpp>

namespace platform::ui {

// A continuous recognizer of two fingers moving apart or together; also Ctrl with the wheel and a
// trackpad's zoom gesture. `scale` is the factor since the gesture began.
class PinchGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    static constexpr double hysteresis = 8.0;

    explicit PinchGestureRecognizer(QObject* parent = nullptr);

    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }
    QPointF location(const QWidget* view) const override;

protected:
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void reset() override;
    bool handlesZoom() const override { return true; }
    void zoom(ZoomPhase phase, double factor, const QPointF& globalPosition) override;

private:
    double spread() const;

    double startSpread_ = 0.0;
    double scale_ = 1.0;
    std::optional<QPointF> zoomPosition_;
};

} // namespace platform::ui
