#include <ComposerView/TimelineLayout.hpp>
#include <ComposerView/TimelineSelectedComposedElementView.hpp>
#include <ComposerView/TimelineState.hpp>

#include <AppSettings/AppSettings.hpp>
#include <Model/ComposerCapabilities.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <Worker/CompositionPlacement.hpp>

#include <Common/Constants.hpp>

#include <platform/ui/NamedAssets.hpp>

#include <QPainter>

#include <cmath>

namespace composer_view {

namespace Constants = common::Constants;

namespace {

constexpr double barHeight = 3;
constexpr double barInset = 8;

} // namespace

std::optional<SelectedComposedElementMarks> selectedComposedElementMarks(const model::CompositionDocument& document,
    const TimelineState* timelineState, double viewWidth, double viewHeight, bool isSimpleUIStyle,
    const std::function<bool(model::ComposableElementType)>& allowsPathing)
{
    const auto& layer = document.selectedComposedElement;
    if (!layer) {
        return std::nullopt;
    }
    const auto* motion = dynamic_cast<const rendering_model::SegmentedRenderingModel*>(layer->renderingModel.get());
    if (motion == nullptr) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> top = topLayerIndex(document, isSimpleUIStyle);
    if (!top) {
        return std::nullopt;
    }
    const std::int64_t topIndex = *top;
    const double cursorPos = timelineState != nullptr ? timelineState->cursorPos : 0.25;
    SelectedComposedElementMarks marks;
    double rowTop = 0;
    if (isSimpleUIStyle) {
        rowTop = (collapsedRowHeight(viewHeight) + Constants::timelineRowSpacing)
            * static_cast<double>(topIndex - document.selectedLayerIndex);
        marks.isActive = allowsPathing && allowsPathing(layer->element.elementType());
    } else {
        rowTop = Constants::timelineRowPitch * static_cast<double>(topIndex - layer->layerIndex);
        const std::int64_t local = document.playheadTick - layer->startTick;
        marks.isActive = local >= 0 && local <= motion->duration();
        marks.isMuted = !marks.isActive;
    }
    const double width = Constants::timelinePointsPerTick * static_cast<double>(motion->duration());
    const double height = Constants::timelineThumbnailHeight;
    marks.frame = QRectF(std::round(viewWidth * cursorPos)
            + Constants::timelinePointsPerTick * static_cast<double>(layer->startTick),
        rowTop, width, height);
    marks.outline = QRectF(-TimelineSelectedComposedElementView::outlineWidth / 2, 0,
        width + TimelineSelectedComposedElementView::outlineWidth, height);
    const double barY = (height - barHeight) / 2;
    if (marks.isActive && width > 2 * barInset) {
        marks.bar = QRectF(barInset, barY, width - 2 * barInset, barHeight);
    }
    std::vector<QPointF> positions;
    for (const auto& node : motion->nodes()) {
        positions.emplace_back(Constants::timelinePointsPerTick * static_cast<double>(node->tick()), height / 2);
    }
    const auto segment = motion->segmentInfo(static_cast<double>(document.playheadTick - layer->startTick));
    if (segment && segment->nodeIndex + 1 < positions.size()) {
        const std::size_t k = segment->nodeIndex;
        marks.node0 = positions[k];
        marks.node1 = positions[k + 1];
        const double x0 = positions[k].x() + barInset;
        const double x1 = positions[k + 1].x() - barInset;
        if (marks.isActive && x0 < x1) {
            marks.segment = QRectF(x0, barY, x1 - x0, barHeight);
        }
        positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(k),
            positions.begin() + static_cast<std::ptrdiff_t>(k + 2));
    }
    marks.keyframes = std::move(positions);
    return marks;
}

TimelineSelectedComposedElementView::TimelineSelectedComposedElementView(bool isSimpleUIStyle, QWidget* parent)
    : QWidget(parent)
    , isSimpleUIStyle_(isSimpleUIStyle)
    , startImage_(platform::ui::namedImage(QStringLiteral("img_timeline_node_start")))
    , endImage_(platform::ui::namedImage(QStringLiteral("img_timeline_node_end")))
    , keyframeImage_(platform::ui::namedImage(QStringLiteral("img_timeline_node_keyframe")))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QWidget::setVisible(false);
}

void TimelineSelectedComposedElementView::update(const model::CompositionDocument& document,
    const TimelineState* timelineState, double viewWidth, double viewHeight)
{
    const auto permission = app_settings::AppSettings::shared().pathingPermission();
    auto marks = selectedComposedElementMarks(document, timelineState, viewWidth, viewHeight, isSimpleUIStyle_,
        [permission](model::ComposableElementType type) { return model::allowsPathing(permission, type); });
    // Most states leave the marks as they are: those repaint nothing.
    const bool changed = marks != marks_;
    marks_ = std::move(marks);
    if (!marks_) {
        QWidget::setVisible(false);
        return;
    }
    // The outline and the end markers reach past either end.
    setGeometry(marks_->frame.adjusted(-markerSize / 2, 0, markerSize / 2, 0).toAlignedRect());
    QWidget::setVisible(isEnabled_);
    if (changed) {
        QWidget::update();
    }
}

void TimelineSelectedComposedElementView::paintEvent(QPaintEvent* /*event*/)
{
    if (!marks_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Marks are given from the span's left end.
    painter.translate(marks_->frame.x() - geometry().x(), 0);
    const auto color = [this](const char* name) { return colors_.color(QString::fromLatin1(name), Qt::yellow); };
    QPen outline(color(marks_->isMuted ? "composerTimelineMutedBorder" : "composerTimelineSelectedBorder"), outlineWidth);
    outline.setJoinStyle(Qt::MiterJoin);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(marks_->outline.adjusted(outlineWidth / 2, outlineWidth / 2, -outlineWidth / 2, -outlineWidth / 2));
    painter.setPen(Qt::NoPen);
    if (marks_->bar) {
        painter.fillRect(*marks_->bar, color("composerTimelineSelectedBarInactive"));
    }
    if (marks_->segment) {
        painter.fillRect(*marks_->segment, color("composerTimelineSelectedBarActive"));
    }
    const auto drawMarker = [&](const QImage& image, const QPointF& center) {
        if (!image.isNull()) {
            painter.drawImage(QRectF(center.x() - markerSize / 2, center.y() - markerSize / 2, markerSize, markerSize),
                image);
        }
    };
    for (const auto& keyframe : marks_->keyframes) {
        drawMarker(keyframeImage_, keyframe);
    }
    if (marks_->node0) {
        drawMarker(startImage_, *marks_->node0);
    }
    if (marks_->node1) {
        drawMarker(endImage_, *marks_->node1);
    }
}

} // namespace composer_view
