#pragma once

#include <platform/ui/NamedColorCache.hpp>
#include <Model/CompositionDocument.hpp>

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace composer_view {

struct TimelineState;

// Where the selected layer's marks go, in the view's own coordinates except `frame` (in the strip's content).
struct SelectedComposedElementMarks {
    QRectF frame;
    QRectF outline;
    // The playhead lies in the layer (advanced style) or its kind may have a motion path (simple style).
    bool isActive = false;
    // The outline is drawn in the muted colour.
    bool isMuted = false;
    std::optional<QRectF> bar;
    std::optional<QRectF> segment;
    // Start and end of the motion segment under the playhead.
    std::optional<QPointF> node0;
    std::optional<QPointF> node1;
    // Every other node.
    std::vector<QPointF> keyframes;

    bool operator==(const SelectedComposedElementMarks&) const = default;
};

// The marks of the document's selected layer in a strip of the given size; none without a selected layer with
// a node path (or, in the advanced style, without layers). `allowsPathing` tells whether an element kind may
// have a motion path (simple style only).
[[nodiscard]] std::optional<SelectedComposedElementMarks> selectedComposedElementMarks(
    const model::CompositionDocument& document, const TimelineState* timelineState, double viewWidth,
    double viewHeight, bool isSimpleUIStyle, const std::function<bool(model::ComposableElementType)>& allowsPathing);

// The selected layer's span over its tiles: an outline (muted while the playhead is outside it), a bar along the
// span, the motion segment under the playhead with its start and end markers and a marker for every other node.
class TimelineSelectedComposedElementView final : public QWidget {
    Q_OBJECT

public:
    static constexpr double outlineWidth = 3;
    static constexpr double markerSize = 17;

    explicit TimelineSelectedComposedElementView(bool isSimpleUIStyle, QWidget* parent = nullptr);

    void update(const model::CompositionDocument& document, const TimelineState* timelineState, double viewWidth,
        double viewHeight);

    [[nodiscard]] bool isEnabled() const { return isEnabled_; }
    void setEnabled(bool enabled) { isEnabled_ = enabled; }
    // Whether the last update found something to show.
    [[nodiscard]] bool isMarked() const { return marks_.has_value(); }
    [[nodiscard]] const std::optional<SelectedComposedElementMarks>& marks() const { return marks_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isSimpleUIStyle_;
    bool isEnabled_ = true;
    std::optional<SelectedComposedElementMarks> marks_;
    QImage startImage_;
    QImage endImage_;
    QImage keyframeImage_;
    platform::ui::NamedColorCache colors_;
};

} // namespace composer_view
