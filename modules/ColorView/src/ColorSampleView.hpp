#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QPainter;

namespace color_view {

// Grey and white squares that show through a clear or translucent colour.
void drawCheckerboard(QPainter& painter, const QRectF& rect, qreal cell = 6.0);

// The current colour as a rounded sample: the checkerboard for clear, under the colour for a translucent one.
class ColorSampleView : public QWidget {
    Q_OBJECT

public:
    explicit ColorSampleView(QWidget* parent = nullptr);

    // Nothing means clear.
    std::optional<QColor> color() const { return color_; }
    void setColor(std::optional<QColor> color);

    QSize sizeHint() const override { return { 36, 36 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> color_;
};

// The button that picks clear: a white sample crossed by a red line.
class ClearColorButton : public QWidget {
    Q_OBJECT

public:
    explicit ClearColorButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 36, 36 }; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace color_view
