#pragma once

#include <ComposerView/ShortTapGestureRecognizer.hpp>
#include <ComposerView/TimelineBackgroundView.hpp>
#include <ComposerView/TimelineGestureRecognizer.hpp>
#include <ComposerView/TimelineLayout.hpp>
#include <ComposerView/TimelineSelectedComposedElementView.hpp>
#include <ComposerView/TimelineStripView.hpp>
#include <ComposerView/TimelineThumbnailView.hpp>

#include <Model/CompositionDocument.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace composer_view {

struct TimelineState;

// The editor's timeline: every layer as a run of one-second thumbnail tiles in its row, under a fixed red
// cursor at the playhead, over the row stripes, with the selected layer's marks on top. Tiles exist only from
// 16 seconds before the visible start to the visible end and are pooled. It never changes the document: the
// timeline manager drives it and turns its recognizers' events into state actions.
class TimelineViewController final : public platform::ui::ViewController {
    Q_OBJECT

public:
    static constexpr std::int64_t windowLeadTicks = 16 * 60;

    explicit TimelineViewController(bool isSimpleUIStyle,
        std::shared_ptr<const TimelineThumbnailSource> thumbnails = nullptr);
    ~TimelineViewController() override;

    [[nodiscard]] bool isSimpleUIStyle() const { return isSimpleUIStyle_; }
    [[nodiscard]] const TimelineThumbnailSource& thumbnailSource() const { return *thumbnails_; }
    [[nodiscard]] TimelineStripView& scrollView() const { return *scrollView_; }
    [[nodiscard]] TimelineBackgroundView& backgroundView() const { return *backgroundView_; }
    [[nodiscard]] QWidget& cursorView() const { return *cursorView_; }
    [[nodiscard]] ShortTapGestureRecognizer& tapGestureRecognizer() { return tapGestureRecognizer_; }
    [[nodiscard]] TimelineGestureRecognizer& timelineGestureRecognizer() { return timelineGestureRecognizer_; }
    [[nodiscard]] TimelineSelectedComposedElementView* selectedComposedElementView() const
    {
        return selectedComposedElementView_;
    }

    bool isAnimating = false;
    bool isAnimatingVertically = false;

    void updateLayout(
        const model::CompositionDocument& document, const TimelineLayout& layout, ThumbnailRefresh thumbnailRefresh);
    void updateSelectedComposedElementView(const model::CompositionDocument& document, const TimelineState* timelineState);
    void scrollToSelectedComposedElement(const model::CompositionDocument& document, bool animated);
    void hideOthersOnSelectedLayer(const model::CompositionDocument& document);
    void updateContentInsetAndPlayhead(const model::CompositionDocument& document);
    void updateDimming(const std::optional<QUuid>& selectedComposedElementId);
    void stopScrollAnimation();
    // Tiles of elements whose workers load `loadableId` show their cached images again.
    void reloadThumbnails(const QUuid& loadableId);

    // What is on the strip, for the tests and the benchmark: each layer's tiles in order.
    struct LayerTiles {
        QUuid composedElementId;
        std::vector<const TimelineThumbnailView*> tiles;
    };
    [[nodiscard]] std::vector<LayerTiles> layerTiles() const;
    [[nodiscard]] std::size_t pooledTileCount() const { return unusedThumbnailViews_.size(); }
    // Tile `index` of a layer: one second from the layer's start, cut at its end.
    [[nodiscard]] static QRectF tileFrame(
        const model::ComposedElement& layer, std::int64_t index, double cursorX, double y, double height);
    // The tick window of the last layout.
    [[nodiscard]] std::pair<std::int64_t, std::int64_t> tickWindow() const { return window_; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ComposedElementLayoutInfo {
        QUuid composedElementId;
        QUuid elementId;
        std::vector<QUuid> loadableIds;
        std::vector<TimelineThumbnailView*> thumbnailViews;
    };
    struct TileStyle {
        double y = 0;
        double height = 0;
        bool isDimmed = false;
        bool isHidden = false;
    };

    void updateLayoutInfo(std::size_t position, const model::ComposedElement& layer,
        const model::CompositionDocument& document, const TimelineLayout& layout, ThumbnailRefresh refresh);
    TimelineThumbnailView* makeThumbnailView(
        std::int64_t index, const model::ComposedElement& layer, const TileStyle& style, double cursorX);
    void recycleThumbnailView(TimelineThumbnailView* tile);
    void placeTile(TimelineThumbnailView& tile, const model::ComposedElement& layer, const TileStyle& style,
        double cursorX) const;
    void reloadThumbnails(const QUuid& elementId, std::int64_t thumbnailIndex);
    void setOffsetWithoutAnimation(const QPointF& offset);
    void layOutViews();

    bool isSimpleUIStyle_;
    std::shared_ptr<const TimelineThumbnailSource> thumbnails_;
    QPointer<TimelineStripView> scrollView_;
    QPointer<TimelineBackgroundView> backgroundView_;
    QPointer<QWidget> cursorView_;
    double cursorLeading_ = -1;
    std::vector<ComposedElementLayoutInfo> layoutInfos_;
    std::vector<TimelineThumbnailView*> unusedThumbnailViews_;
    std::unique_ptr<QWidget> poolParent_;
    QPointer<TimelineSelectedComposedElementView> selectedComposedElementView_;
    ShortTapGestureRecognizer tapGestureRecognizer_;
    TimelineGestureRecognizer timelineGestureRecognizer_;
    platform::reactive::Disposable thumbnailCreated_;
    std::pair<std::int64_t, std::int64_t> window_ { 0, 0 };
};

} // namespace composer_view
