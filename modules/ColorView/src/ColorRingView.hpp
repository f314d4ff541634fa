#pragma once

#include <platform/ui/PanGestureRecognizer.hpp>
#include <platform/ui/TapGestureRecognizer.hpp>

#include <QColor>
#include <QWidget>

#include <optional>

namespace color_view {

// A hue ring around a square of saturation (left to right) and brightness (top to bottom). Tapping picks
// the colour under the finger; dragging from the ring turns the hue, dragging from the square moves in it.
class ColorRingView : public QWidget {
    Q_OBJECT

public:
    enum class Region { ring, square };

    explicit ColorRingView(QWidget* parent = nullptr);

    QColor color() const;
    // Shows the colour's hue on the ring and its saturation and brightness in the square (grey keeps the hue).
    void setColor(const QColor& color);

    // The geometry, for drawing and for simulated input.
    QPointF center() const;
    double outerRadius() const;
    double innerRadius() const;
    QRectF squareRect() const;
    std::optional<Region> regionAt(const QPointF& point) const;

    QSize sizeHint() const override { return { 280, 280 }; }

signals:
    void tapped(const QColor& color);
    void dragBegan();
    void dragChanged(const QColor& color);
    void dragEnded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Moves the hue, or the saturation and brightness, to the point.
    void pick(Region region, const QPointF& point);

    double hue_ = 0.0;
    double saturation_ = 1.0;
    double value_ = 1.0;
    std::optional<Region> dragRegion_;
    platform::ui::TapGestureRecognizer tap_;
    platform::ui::PanGestureRecognizer pan_;
};

} // namespace color_view
