#include "ProjectView/ProjectScreenPlacement.hpp"

#include <algorithm>
#include <cmath>

namespace project_view {

namespace {

constexpr double keyboardClearance = 12;
constexpr double lockedLabelTop = 18;

QString describe(const QTransform& t)
{
    return QStringLiteral("(%1, %2, %3, %4, %5, %6)")
        .arg(t.m11())
        .arg(t.m12())
        .arg(t.m21())
        .arg(t.m22())
        .arg(t.dx())
        .arg(t.dy());
}

} // namespace

std::int64_t loadedPlayheadTick(double duration, std::int64_t playheadTick)
{
    const auto end = static_cast<std::int64_t>(std::trunc(duration));
    return std::min(playheadTick, end);
}

double keyboardAvoidanceOffset(double fieldBottom, double keyboardTop)
{
    return std::min(keyboardTop - fieldBottom - keyboardClearance, 0.0);
}

PointOfInterestPlacement placePointOfInterest(
    QPointF point, QSizeF elementSize, const QTransform& layerTransform, const QTransform& canvasToView)
{
    if (point == QPointF(0.5, 0.5)) {
        return {};
    }
    const QPointF local((point.x() - 0.5) * elementSize.width(), (point.y() - 0.5) * elementSize.height());
    const QPointF mapped = canvasToView.map(layerTransform.map(local));
    if (std::isnan(mapped.x()) || std::isnan(mapped.y())) {
        const QString line = QStringLiteral("NAN POINT: (%1, %2) (%3, %4) %5 %6")
                                 .arg(point.x())
                                 .arg(point.y())
                                 .arg(elementSize.width())
                                 .arg(elementSize.height())
                                 .arg(describe(layerTransform), describe(canvasToView));
        return { PointOfInterestPlacement::Kind::notANumber, QPointF(), line };
    }
    return { PointOfInterestPlacement::Kind::shown, mapped, QString() };
}

QString focusLockedImageName(bool supportsContinuousAutoFocus)
{
    return supportsContinuousAutoFocus ? QStringLiteral("img_aeaf_locked") : QStringLiteral("img_ae_locked");
}

QPointF focusLockedLabelCentre(double containerWidth)
{
    return { containerWidth / 2, lockedLabelTop };
}

} // namespace project_view
