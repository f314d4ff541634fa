#include "PopoverFrame.hpp"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace platform::ui {

PopoverFrame::PopoverFrame(QWidget* parent)
    : QWidget(parent)
    , background_(palette().color(QPalette::Base))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PopoverFrame::setContent(QWidget* content)
{
    content_ = content;
    content_->setParent(this);
    content_->show();
}

void PopoverFrame::setBackground(const QColor& color)
{
    // The base colour (white in the light appearance) sets the bubble apart from the window behind it.
    background_ = color.isValid() ? color : palette().color(QPalette::Base);
    update();
}

void PopoverFrame::place(const QRect& source, const QRect& bounds, const QSize& contentSize, int permitted)
{
    const QRect area = bounds.adjusted(screenMargin, screenMargin, -screenMargin, -screenMargin);
    const QSize wanted(std::min(contentSize.width(), area.width()), std::min(contentSize.height(), area.height()));
    // Room on each side of the source, for each arrow direction (the arrow points at the source).
    struct Choice {
        ArrowDirection arrow;
        int room;
        int needed;
    };
    const std::array<Choice, 4> choices { {
        { ArrowDirection::up, area.bottom() - source.bottom(), wanted.height() + arrowLength },
        { ArrowDirection::down, source.top() - area.top(), wanted.height() + arrowLength },
        { ArrowDirection::left, area.right() - source.right(), wanted.width() + arrowLength },
        { ArrowDirection::right, source.left() - area.left(), wanted.width() + arrowLength },
    } };
    const Choice* best = nullptr;
    for (const Choice& choice : choices) {
        if ((permitted & static_cast<int>(choice.arrow)) == 0) {
            continue;
        }
        if (choice.room >= choice.needed) {
            best = &choice;
            break;
        }
        if (best == nullptr || choice.room > best->room) {
            best = &choice;
        }
    }
    arrow_ = best != nullptr ? best->arrow : ArrowDirection::up;
    const bool vertical = arrow_ == ArrowDirection::up || arrow_ == ArrowDirection::down;
    QSize bubble = wanted;
    if (best != nullptr && best->room < best->needed) {
        // Shrink along the arrow's axis to the room there is.
        const int room = std::max(0, best->room - arrowLength);
        if (vertical) {
            bubble.setHeight(std::min(bubble.height(), room));
        } else {
            bubble.setWidth(std::min(bubble.width(), room));
        }
    }
    QRect frame;
    const QPoint centre = source.center();
    if (vertical) {
        const int x = std::clamp(centre.x() - bubble.width() / 2, area.left(), area.right() - bubble.width() + 1);
        const int y = arrow_ == ArrowDirection::up ? source.bottom() + 1 : source.top() - bubble.height() - arrowLength;
        frame = QRect(x, y, bubble.width(), bubble.height() + arrowLength);
        arrowOffset_ = std::clamp(centre.x() - x, cornerRadius + arrowHalfWidth,
            std::max(cornerRadius + arrowHalfWidth, bubble.width() - cornerRadius - arrowHalfWidth));
    } else {
        const int y = std::clamp(centre.y() - bubble.height() / 2, area.top(), area.bottom() - bubble.height() + 1);
        const int x
            = arrow_ == ArrowDirection::left ? source.right() + 1 : source.left() - bubble.width() - arrowLength;
        frame = QRect(x, y, bubble.width() + arrowLength, bubble.height());
        arrowOffset_ = std::clamp(centre.y() - y, cornerRadius + arrowHalfWidth,
            std::max(cornerRadius + arrowHalfWidth, bubble.height() - cornerRadius - arrowHalfWidth));
    }
    setGeometry(frame);
    if (content_ != nullptr) {
        content_->setGeometry(bubbleRect());
    }
    update();
}

QRect PopoverFrame::bubbleRect() const
{
    switch (arrow_) {
    case ArrowDirection::up:
        return rect().adjusted(0, arrowLength, 0, 0);
    case ArrowDirection::down:
        return rect().adjusted(0, 0, 0, -arrowLength);
    case ArrowDirection::left:
        return rect().adjusted(arrowLength, 0, 0, 0);
    case ArrowDirection::right:
    case ArrowDirection::any:
        break;
    }
    return rect().adjusted(0, 0, -arrowLength, 0);
}

void PopoverFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bubble = bubbleRect();
    QPainterPath path;
    path.addRoundedRect(bubble, cornerRadius, cornerRadius);
    QPolygonF arrow;
    const double offset = arrowOffset_;
    switch (arrow_) {
    case ArrowDirection::up:
        arrow << QPointF(offset - arrowHalfWidth, bubble.top() + 1) << QPointF(offset, 0)
              << QPointF(offset + arrowHalfWidth, bubble.top() + 1);
        break;
    case ArrowDirection::down:
        arrow << QPointF(offset - arrowHalfWidth, bubble.bottom() - 1) << QPointF(offset, height())
              << QPointF(offset + arrowHalfWidth, bubble.bottom() - 1);
        break;
    case ArrowDirection::left:
        arrow << QPointF(bubble.left() + 1, offset - arrowHalfWidth) << QPointF(0, offset)
              << QPointF(bubble.left() + 1, offset + arrowHalfWidth);
        break;
    case ArrowDirection::right:
    case ArrowDirection::any:
        arrow << QPointF(bubble.right() - 1, offset - arrowHalfWidth) << QPointF(width(), offset)
              << QPointF(bubble.right() - 1, offset + arrowHalfWidth);
        break;
    }
    path.addPolygon(arrow);
    path.setFillRule(Qt::WindingFill);
    painter.setPen(QPen(QColor(0, 0, 0, 70), 1.0));
    painter.setBrush(background_);
    painter.drawPath(path.simplified());
}

} // namespace platform::ui
