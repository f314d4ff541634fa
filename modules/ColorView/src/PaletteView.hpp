#pragma once

#include <platform/ui/TapGestureRecognizer.hpp>

#include <QColor>
#include <QWidget>

#include <optional>
#include <vector>

namespace color_view {

// A grid of colour swatches; an empty slot shows as an outline. Tapping a filled swatch reports its colour.
class PaletteView : public QWidget {
    Q_OBJECT

public:
    static constexpr int swatchSize = 22;
    static constexpr int spacing = 4;
    static constexpr int columns = 12;

    explicit PaletteView(QWidget* parent = nullptr);

    const std::vector<std::optional<QColor>>& colors() const { return colors_; }
    void setColors(std::vector<std::optional<QColor>> colors);
    // The swatch of this colour gets a ring; nothing clears it.
    void setSelectedColor(std::optional<QColor> color);
    std::optional<int> selectedIndex() const;

    QRect swatchRect(int index) const;
    std::optional<int> indexAt(const QPoint& point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void colorTapped(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::optional<QColor>> colors_;
    std::optional<QColor> selected_;
    platform::ui::TapGestureRecognizer tap_;
};

// The built-in colours: a row of greys, then rows of hues from light to dark.
std::vector<std::optional<QColor>> standardPaletteColors();

} // namespace color_view
