#include <Common/Constants.hpp>

#include <QImage>
#include <QPainter>
#include <QRectF>

#include <array>
#include <cmath>

namespace common {
namespace {

constexpr qreal tilePoints = 16;
constexpr qreal cellWidth = 8;
constexpr qreal cellHeight = 7.9;
// The cells sit 0.1 point below the top of each half of the tile.
constexpr std::array<QPointF, 2> firstColourCells { QPointF(0, 8.1), QPointF(8, 0.1) };
constexpr std::array<QPointF, 2> secondColourCells { QPointF(0, 0.1), QPointF(8, 8.1) };
// Beyond this, a tile is no longer a pattern but an allocation failure waiting to happen.
constexpr qreal largestPixelsPerPoint = 64;

QBrush opaqueBlack()
{
    return QBrush(QColor(0, 0, 0));
}

} // namespace

QBrush makeCheckerboardBrush(const QColor& first, const QColor& second, qreal pixelsPerPoint)
{
    if (!std::isfinite(pixelsPerPoint) || pixelsPerPoint <= 0 || pixelsPerPoint > largestPixelsPerPoint) {
        return opaqueBlack();
    }
    const int pixels = static_cast<int>(std::ceil(tilePoints * pixelsPerPoint));
    QImage tile(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (tile.isNull()) {
        return opaqueBlack();
    }
    tile.setDevicePixelRatio(pixelsPerPoint);
    tile.fill(Qt::transparent);
    QPainter painter;
    if (!painter.begin(&tile)) {
        return opaqueBlack();
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& origin : firstColourCells) {
        painter.fillRect(QRectF(origin, QSizeF(cellWidth, cellHeight)), first);
    }
    for (const auto& origin : secondColourCells) {
        painter.fillRect(QRectF(origin, QSizeF(cellWidth, cellHeight)), second);
    }
    painter.end();
    return QBrush(tile);
}

namespace Constants {

const QVariantMap& disabledLayerActions()
{
    static const QVariantMap actions = [] {
        QVariantMap map;
        for (const QLatin1StringView key : { orderInActionKey, orderOutActionKey, QLatin1StringView("anchorPoint"),
                 QLatin1StringView("bounds"), QLatin1StringView("contents"), QLatin1StringView("hidden"),
                 QLatin1StringView("opacity"), QLatin1StringView("position"), QLatin1StringView("transform") }) {
            map.insert(QString(key), QVariant::fromValue(nullptr));
        }
        return map;
    }();
    return actions;
}

const QBrush& lightCheckerboardColor()
{
    static const QBrush brush = makeCheckerboardBrush(QColor(255, 255, 255), QColor(223, 226, 255));
    return brush;
}

const QBrush& lightGreyCheckerboardColor()
{
    static const QBrush brush = makeCheckerboardBrush(QColor(255, 255, 255), QColor(189, 199, 214));
    return brush;
}

const QBrush& darkCheckerboardColor()
{
    static const QBrush brush = makeCheckerboardBrush(QColor(44, 44, 46), QColor(99, 99, 102));
    return brush;
}

const QBrush& darkGreyCheckerboardColor()
{
    static const QBrush brush = makeCheckerboardBrush(QColor(72, 72, 74), QColor(142, 142, 147));
    return brush;
}

} // namespace Constants
} // namespace common
