#include "PaletteView.hpp"

#include "ColorSampleView.hpp"

#include <QPainter>
#include <QPainterPath>

namespace color_view {

namespace {

bool sameColor(const QColor& a, const QColor& b)
{
    return a.rgba() == b.rgba();
}

} // namespace

std::vector<std::optional<QColor>> standardPaletteColors()
{
    std::vector<std::optional<QColor>> colors;
    for (int step = 0; step < PaletteView::columns; ++step) {
        const int level = 255 - step * 255 / (PaletteView::columns - 1);
        colors.emplace_back(QColor(level, level, level));
    }
    // Saturation and value per row: pastel, light, full, deep.
    const struct {
        double saturation;
        double value;
    } tones[] = { { 0.30, 1.00 }, { 0.60, 1.00 }, { 1.00, 0.95 }, { 1.00, 0.60 } };
    for (const auto& tone : tones) {
        for (int step = 0; step < PaletteView::columns; ++step) {
            colors.emplace_back(QColor::fromHsvF(static_cast<float>(step) / PaletteView::columns,
                static_cast<float>(tone.saturation), static_cast<float>(tone.value)));
        }
    }
    return colors;
}

PaletteView::PaletteView(QWidget* parent)
    : QWidget(parent)
{
    tap_.attach(this);
    connect(&tap_, &platform::ui::GestureRecognizer::action, this, [this](platform::ui::GestureState state) {
        if (state != platform::ui::GestureState::ended) {
            return;
        }
        const auto index = indexAt(tap_.location(this).toPoint());
        if (index && colors_[static_cast<std::size_t>(*index)]) {
            emit colorTapped(*colors_[static_cast<std::size_t>(*index)]);
        }
    });
}

void PaletteView::setColors(std::vector<std::optional<QColor>> colors)
{
    colors_ = std::move(colors);
    updateGeometry();
    update();
}

void PaletteView::setSelectedColor(std::optional<QColor> color)
{
    selected_ = color;
    update();
}

std::optional<int> PaletteView::selectedIndex() const
{
    if (!selected_) {
        return std::nullopt;
    }
    for (std::size_t index = 0; index < colors_.size(); ++index) {
        if (colors_[index] && sameColor(*colors_[index], *selected_)) {
            return static_cast<int>(index);
        }
    }
    return std::nullopt;
}

QRect PaletteView::swatchRect(int index) const
{
    const int row = index / columns;
    const int column = index % columns;
    const int gridWidth = columns * swatchSize + (columns - 1) * spacing;
    const int left = std::max(0, (width() - gridWidth) / 2);
    return { left + column * (swatchSize + spacing), spacing / 2 + row * (swatchSize + spacing), swatchSize,
        swatchSize };
}

std::optional<int> PaletteView::indexAt(const QPoint& point) const
{
    for (int index = 0; index < static_cast<int>(colors_.size()); ++index) {
        // The gaps count towards the nearer swatch so that a tap between two still lands.
        if (swatchRect(index).adjusted(-spacing / 2, -spacing / 2, spacing / 2, spacing / 2).contains(point)) {
            return index;
        }
    }
    return std::nullopt;
}

QSize PaletteView::sizeHint() const
{
    const int rows = (static_cast<int>(colors_.size()) + columns - 1) / columns;
    return { columns * swatchSize + (columns - 1) * spacing, rows * (swatchSize + spacing) };
}

void PaletteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto selected = selectedIndex();
    const QColor outline = palette().color(QPalette::WindowText);
    for (int index = 0; index < static_cast<int>(colors_.size()); ++index) {
        const QRectF rect = QRectF(swatchRect(index)).adjusted(1.5, 1.5, -1.5, -1.5);
        QPainterPath path;
        path.addRoundedRect(rect, 5, 5);
        const auto& color = colors_[static_cast<std::size_t>(index)];
        if (color) {
            if (color->alpha() < 255) {
                painter.save();
                painter.setClipPath(path);
                drawCheckerboard(painter, rect, 4.0);
                painter.restore();
            }
            painter.fillPath(path, *color);
            painter.setPen(QPen(QColor(128, 128, 128, 90), 1.0));
        } else {
            painter.setPen(QPen(QColor(128, 128, 128, 140), 1.0, Qt::DashLine));
        }
        painter.drawPath(path);
        if (selected == index) {
            painter.setPen(QPen(outline, 2.0));
            painter.drawRoundedRect(rect.adjusted(-1.5, -1.5, 1.5, 1.5), 6, 6);
        }
    }
}

} // namespace color_view
