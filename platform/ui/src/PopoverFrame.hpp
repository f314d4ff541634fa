#pragma once

#include <platform/ui/Presentation.hpp>

#include <QColor>
#include <QWidget>

namespace platform::ui {

// The rounded bubble of a popover with its arrow pointing at the source; the content fills the bubble.
class PopoverFrame : public QWidget {
    Q_OBJECT

public:
    static constexpr int arrowLength = 12;
    static constexpr int arrowHalfWidth = 12;
    static constexpr int cornerRadius = 12;
    static constexpr int screenMargin = 8;

    explicit PopoverFrame(QWidget* parent);

    void setContent(QWidget* content);
    void setBackground(const QColor& color);

    // Places the bubble next to `source` (host coordinates) inside `bounds`, with `contentSize` for the
    // content, using one of the permitted arrow directions.
    void place(const QRect& source, const QRect& bounds, const QSize& contentSize, int permittedDirections);
    ArrowDirection arrowDirection() const { return arrow_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect bubbleRect() const;

    QWidget* content_ = nullptr;
    QColor background_;
    ArrowDirection arrow_ = ArrowDirection::up;
    // Where the arrow's tip lies along the bubble's edge, in this widget's coordinates.
    int arrowOffset_ = 0;
};

} // namespace platform::ui
