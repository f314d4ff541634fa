#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <array>
#include <vector>

namespace demo_overlay_view {

// In demo mode, a see-through view over the whole key window that draws a circle under each of up to three
// touches (or under the pointer while a mouse button is held). Input goes through it to the views beneath.
// At most one exists; GUI thread only.
class DemoOverlayView : public QWidget {
    Q_OBJECT

public:
    static constexpr int touchLayerCount = 3;
    static constexpr double circleDiameter = 44;
    static constexpr double lineWidth = 8;

    explicit DemoOverlayView(QWidget* parent = nullptr);

    // The overlay that is shown, if any.
    [[nodiscard]] static DemoOverlayView* current();
    // Lays an overlay over the key window, unless one is shown or there is no key window.
    static void show();
    // Removes the shown overlay.
    static void hide();
    // Puts the shown overlay in front of its siblings again.
    static void bringToFront();

    [[nodiscard]] const std::vector<QPointF>& touchLocations() const { return touchLocations_; }
    // Points in the overlay's own coordinates; the first three get a circle, at once and without animation.
    void setTouchLocations(std::vector<QPointF> locations);

    // The circles, in their fixed order.
    [[nodiscard]] const std::array<QWidget*, touchLayerCount>& touchLayers() const { return touchLayers_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static std::array<QWidget*, touchLayerCount> makeTouchLayers(QWidget* parent);
    void updateTouchLayers();
    void followPointer(QEvent* event);

    std::vector<QPointF> touchLocations_;
    std::array<QWidget*, touchLayerCount> touchLayers_;
};

} // namespace demo_overlay_view
