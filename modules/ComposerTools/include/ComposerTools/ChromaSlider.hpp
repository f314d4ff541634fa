#pragma once

#include <platform/reactive/Observable.hpp>

#include <QImage>
#include <QPointF>
#include <QWidget>

namespace composer_tools {

// A hue picker: a rounded rainbow track with a round white thumb. A press, a drag and a release send touch-down
// and value-changed, value-changed on each move, and touch-up inside or outside the control; the arrow keys step
// the hue by 1 % (10 % with Shift) as one whole touch. Disabled, it shows neither track nor thumb.
class ChromaSlider : public QWidget {
    Q_OBJECT

public:
    static constexpr double thumbSide = 20;
    static constexpr double keyStep = 0.01;

    explicit ChromaSlider(QWidget* parent = nullptr);

    [[nodiscard]] double hue() const { return hue_; }
    // Moves the thumb, except for a change from 1 to 0: the same red, the thumb stays at the right end.
    void setHue(double hue);
    [[nodiscard]] bool isTracking() const { return isTracking_; }
    // Where the thumb's centre is drawn.
    [[nodiscard]] QPointF thumbCenter() const { return thumbCenter_; }
    [[nodiscard]] const QImage& sliderImage() const { return sliderImage_; }

    // The hue under a horizontal position of a touch, and the one a track column shows.
    [[nodiscard]] static double touchHue(double x, double width, double height);
    [[nodiscard]] static double trackHue(double x, double width, double height);

    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> touchDowns() const;
    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> valueChanges() const;
    // Up inside, up outside or cancelled.
    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> touchEnds() const;

signals:
    void touchDown();
    void valueChanged();
    void touchUpInside();
    void touchUpOutside();
    void touchCancel();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateThumbPosition();
    void makeSliderImage();
    void cancelTracking();

    QImage sliderImage_;
    bool isTracking_ = false;
    double hue_ = 0;
    QPointF thumbCenter_;
};

} // namespace composer_tools
