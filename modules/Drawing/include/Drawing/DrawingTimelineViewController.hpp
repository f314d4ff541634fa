#pragma once

#include "Drawing/CanvasViewController.hpp"
#include "Drawing/DrawingTimelineMutations.hpp"

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/ViewController.hpp>

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace drawing {

// The strip of frames at the foot of the drawing editor, the selected one in the middle and the others dimmed.
// A click selects a frame (on the selected one, or a right click, it opens the edit menu); dragging or the wheel
// scrolls the strip and selects the frame passing the middle; press and hold, then drag moves the selected frame.
// With the strip focused the arrows select, Ctrl+C, X, V, D and Delete act on the selected frame.
class DrawingTimelineCollectionViewController final : public platform::ui::ViewController {
    Q_OBJECT

public:
    enum class EditAction { cut, copy, paste, del, duplicate };

    explicit DrawingTimelineCollectionViewController(SharedDrawingLoadableMap drawingLoadableMap);
    ~DrawingTimelineCollectionViewController() override;

    [[nodiscard]] std::shared_ptr<DrawingStore> store() const { return store_.lock(); }
    void setStore(const std::shared_ptr<DrawingStore>& store);

    [[nodiscard]] const std::vector<platform::reactive::Observable<DrawingReducer>>& stateObservables() const
    {
        return stateObservables_;
    }
    [[nodiscard]] DrawingReducer insertingDrawingMutation(
        std::optional<QByteArray> elementsData, std::optional<QByteArray> thumbnailData) const;

    // Whether the edit menu offers the action now.
    [[nodiscard]] bool canPerformAction(EditAction action) const;
    void perform(EditAction action);

    [[nodiscard]] double contentOffset() const { return contentOffset_; }
    [[nodiscard]] bool isScrolling() const { return isTracking_; }
    [[nodiscard]] bool isMoving() const { return isMoving_; }
    [[nodiscard]] std::int64_t selectedDrawingIndex() const { return selectedDrawingIndex_; }
    [[nodiscard]] const std::vector<QUuid>& uuids() const { return uuids_; }
    [[nodiscard]] QWidget* indexView() const { return indexView_; }
    [[nodiscard]] QMenu* editMenu() const { return editMenu_; }
    // Where frame `index` is on the strip's view now.
    [[nodiscard]] QRectF itemRect(std::int64_t index) const;

protected:
    std::unique_ptr<QWidget> loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class DrawingTimelineStripView;

    void stateDidChange(const DrawingModel& model, DrawingAction action);
    void paint(QPainter& painter) const;
    void setContentOffset(double offset);
    void selectByScrolling();
    void beginTracking();
    void endTracking();
    void scrollToSelectedDrawing(bool animated);
    void showIndexView();
    void hideIndexView();
    void showEditMenu(const QPoint& at);
    [[nodiscard]] std::optional<std::int64_t> itemAt(const QPointF& point) const;
    void handlePress(const QPointF& point);
    void handleMove(const QPointF& point);
    void handleRelease(const QPointF& point);
    void beginMove();
    void endMove(bool cancelled, const QPointF& point);
    bool handleKey(const QKeyEvent& event);

    platform::reactive::DisposeBag disposeBag_;
    SharedDrawingLoadableMap drawingLoadableMap_;
    bool isInited_ = false;
    bool isMoving_ = false;
    bool isTracking_ = false;
    std::vector<QUuid> uuids_;
    std::map<QUuid, QImage> thumbnailMap_;
    std::int64_t selectedDrawingIndex_ = 0;
    double contentOffset_ = 0;
    platform::ui::Animation scrollAnimation_;
    QPointer<QWidget> movingSnapshotView_;
    QPointer<QWidget> indexView_;
    QPointer<QLabel> indexLabel_;
    QPointer<QMenu> editMenu_;
    platform::reactive::PublishSubject<std::int64_t> drawingSelectedSubject_;
    platform::reactive::PublishSubject<std::int64_t> drawingArrangedSubject_;
    platform::reactive::PublishSubject<std::int64_t> drawingDeletedSubject_;
    platform::reactive::PublishSubject<DrawingReducer> editReducers_;
    platform::reactive::PublishSubject<platform::reactive::Unit> scrollEndedSubject_;
    std::vector<platform::reactive::Observable<DrawingReducer>> stateObservables_;
    std::weak_ptr<DrawingStore> store_;
    std::unique_ptr<QWidget> pendingView_;
    // Press, hold and drag.
    std::optional<QPointF> pressPoint_;
    double pressOffset_ = 0;
    bool pressDragged_ = false;
    QTimer holdTimer_;
    QTimer wheelEndTimer_;
};

// The bottom row of the drawing editor: the frame strip with the add-frame button and the count of frames that
// may still be added over its right end.
class DrawingTimelineViewController final : public platform::ui::ViewController {
    Q_OBJECT

public:
    explicit DrawingTimelineViewController(SharedDrawingLoadableMap drawingLoadableMap);
    ~DrawingTimelineViewController() override;

    [[nodiscard]] std::shared_ptr<DrawingStore> store() const { return store_.lock(); }
    void setStore(const std::shared_ptr<DrawingStore>& store);

    [[nodiscard]] const std::vector<platform::reactive::Observable<DrawingReducer>>& stateObservables() const
    {
        return stateObservables_;
    }
    [[nodiscard]] const std::shared_ptr<DrawingTimelineCollectionViewController>& strip() const { return strip_; }
    [[nodiscard]] platform::ui::Button* addDrawingButton() const { return addDrawingButton_; }
    [[nodiscard]] QLabel* framesLeftLabel() const { return framesLeftLabel_; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

private:
    void layOut();
    void applyColors(platform::ui::Appearance appearance);

    platform::reactive::DisposeBag disposeBag_;
    std::shared_ptr<DrawingTimelineCollectionViewController> strip_;
    std::unique_ptr<QWidget> pendingView_;
    platform::ui::Button* addDrawingButton_;
    QLabel* framesLeftLabel_;
    std::vector<platform::reactive::Observable<DrawingReducer>> stateObservables_;
    std::weak_ptr<DrawingStore> store_;
};

} // namespace drawing
