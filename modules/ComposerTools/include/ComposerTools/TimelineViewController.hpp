#pragma once

#include <ComposerTools/ControllerStore.hpp>
#include <ComposerTools/StripScrollView.hpp>
#include <ComposerTools/TimelineThumbnailView.hpp>

#include <Model/ComposableElementWrapper.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace composer_tools {

// The element tools screen's strip: the layer's thumbnails, one tile per 60 ticks, dragged under a fixed red
// cursor a quarter in from the left; the tick under the cursor is the screen's playhead. Only the tiles near the
// view exist; the others go back to a pool. Main thread.
class TimelineViewController : public platform::ui::ViewController {
public:
    TimelineViewController(model::ComposableElementWrapper element, std::int64_t duration,
        TimelineThumbnailSource source = TimelineThumbnailSource::standard());
    ~TimelineViewController() override;

    // Two reducer streams: scrolling moves the playhead; coming to rest ends the scroll.
    [[nodiscard]] const std::vector<ControllerMutationStream>& stateObservables();
    // The strip listens from its next layout on.
    void setStore(std::shared_ptr<ControllerStore> store);

    [[nodiscard]] StripScrollView* scrollView();
    [[nodiscard]] QWidget* cursorView();
    [[nodiscard]] const std::vector<TimelineThumbnailView*>& thumbnailViews() const { return thumbnailViews_; }
    [[nodiscard]] std::size_t unusedThumbnailCount() const { return unusedThumbnailViews_.size(); }

    // Lays the tiles out for the tick under the cursor.
    void refresh(std::int64_t tick);

protected:
    void viewDidLoad() override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColors(platform::ui::Appearance appearance);
    void subscribeIfNeeded();
    void recycle(TimelineThumbnailView* tile);
    TimelineThumbnailView* makeTile(std::int64_t index, double cursorX);
    void thumbnailCreated(const QUuid& id, std::int64_t index);

    platform::reactive::DisposeBag disposeBag_;
    model::ComposableElementWrapper element_;
    std::int64_t duration_;
    TimelineThumbnailSource source_;
    std::shared_ptr<const model::ThumbnailProvider> provider_;
    QPointer<StripScrollView> scrollView_;
    QPointer<QWidget> cursorView_;
    std::vector<TimelineThumbnailView*> thumbnailViews_;
    // Reused last in, first out.
    std::vector<TimelineThumbnailView*> unusedThumbnailViews_;
    std::optional<std::vector<ControllerMutationStream>> stateObservables_;
    std::shared_ptr<ControllerStore> store_;
    bool isSubscribed_ = false;
};

} // namespace composer_tools
