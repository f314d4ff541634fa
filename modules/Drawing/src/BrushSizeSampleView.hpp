#pragma once

#include <Model/Color.hpp>

#include <QWidget>

#include <optional>

namespace drawing {

// A rounded square over the editor with a dot of the tool's size: the fill colour for the brush (grey for a
// gradient or clear fill), a checkerboard for the eraser.
class BrushSizeSampleView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int cornerRadius = 8;

    explicit BrushSizeSampleView(QWidget* parent);

    // No colour: the eraser's checkerboard.
    void update(double brushSize, const std::optional<model::Color>& color);

    [[nodiscard]] double brushSize() const { return brushSize_; }
    // What the dot is filled with; nothing until the first update.
    [[nodiscard]] const std::optional<QBrush>& dotBrush() const { return dotBrush_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double brushSize_ = 0;
    std::optional<QBrush> dotBrush_;
};

} // namespace drawing
