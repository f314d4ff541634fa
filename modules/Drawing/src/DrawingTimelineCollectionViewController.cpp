#include "Drawing/DrawingTimelineViewController.hpp"

#include "Drawing/DocumentEditing.hpp"
#include "Drawing/DrawingThumbnailCache.hpp"
#include "Drawing/DrawingTimelineLayout.hpp"

#include <platform/ui/NamedAssets.hpp>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace drawing {

namespace layout = timeline_layout;

namespace {

constexpr int holdMilliseconds = 500;
constexpr int wheelEndMilliseconds = 200;
constexpr double dragThreshold = 6;

QColor named(const char* name, QColor fallback)
{
    return platform::ui::namedColor(QString::fromLatin1(name)).value_or(fallback);
}

// What a key does on the focused strip: a step to a neighbouring frame or an edit of the selected one.
struct StripKey {
    int step = 0;
    std::optional<DrawingTimelineCollectionViewController::EditAction> edit;
};

std::optional<StripKey> stripKey(const QKeyEvent& event)
{
    using EditAction = DrawingTimelineCollectionViewController::EditAction;
    const auto modifiers = event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (modifiers == Qt::NoModifier) {
        switch (event.key()) {
        case Qt::Key_Left:
            return StripKey { -1, std::nullopt };
        case Qt::Key_Right:
            return StripKey { 1, std::nullopt };
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            return StripKey { 0, EditAction::del };
        default:
            return std::nullopt;
        }
    }
    if (modifiers == Qt::ControlModifier) {
        switch (event.key()) {
        case Qt::Key_C:
            return StripKey { 0, EditAction::copy };
        case Qt::Key_X:
            return StripKey { 0, EditAction::cut };
        case Qt::Key_V:
            return StripKey { 0, EditAction::paste };
        case Qt::Key_D:
            return StripKey { 0, EditAction::duplicate };
        default:
            break;
        }
    }
    return std::nullopt;
}

} // namespace

// The strip's surface: it paints the frames and hands every input to its controller.
class DrawingTimelineStripView final : public QWidget {
public:
    explicit DrawingTimelineStripView(DrawingTimelineCollectionViewController& controller)
        : controller_(controller)
    {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        controller_.paint(painter);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            setFocus();
            controller_.handlePress(event->position());
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override { controller_.handleMove(event->position()); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            controller_.handleRelease(event->position());
        }
    }
    void wheelEvent(QWheelEvent* event) override
    {
        const QPoint angle = event->angleDelta();
        const double steps = (angle.x() != 0 ? angle.x() : angle.y()) / 120.0;
        const QPoint pixels = event->pixelDelta();
        const double delta = !pixels.isNull() ? -(pixels.x() != 0 ? pixels.x() : pixels.y()) : -steps * layout::pitch;
        controller_.beginTracking();
        controller_.setContentOffset(controller_.contentOffset_ + delta);
        controller_.selectByScrolling();
        controller_.wheelEndTimer_.start();
        event->accept();
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        setFocus();
        if (const auto item = controller_.itemAt(event->pos())) {
            if (*item != controller_.selectedDrawingIndex_) {
                controller_.drawingSelectedSubject_.onNext(*item);
            }
            controller_.showEditMenu(event->globalPos());
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!controller_.handleKey(*event)) {
            QWidget::keyPressEvent(event);
        }
    }
    bool event(QEvent* event) override
    {
        // The strip's keys are its own while it has focus, also where the active tool's panel has the same keys
        // on the window.
        if (event->type() == QEvent::ShortcutOverride && stripKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return QWidget::event(event);
    }

private:
    DrawingTimelineCollectionViewController& controller_;
};

DrawingTimelineCollectionViewController::DrawingTimelineCollectionViewController(
    SharedDrawingLoadableMap drawingLoadableMap)
    : drawingLoadableMap_(std::move(drawingLoadableMap))
{
    pendingView_ = std::make_unique<DrawingTimelineStripView>(*this);
    pendingView_->installEventFilter(this);
    holdTimer_.setSingleShot(true);
    holdTimer_.setInterval(holdMilliseconds);
    connect(&holdTimer_, &QTimer::timeout, this, [this] { beginMove(); });
    wheelEndTimer_.setSingleShot(true);
    wheelEndTimer_.setInterval(wheelEndMilliseconds);
    connect(&wheelEndTimer_, &QTimer::timeout, this, [this] { endTracking(); });

    const QPointer<DrawingTimelineCollectionViewController> weak(this);
    const DrawingTimelineContext context { drawingLoadableMap_, [weak] { return weak && weak->isTracking_; } };
    stateObservables_.push_back(editReducers_.asObservable());
    stateObservables_.push_back(drawingSelectedSubject_.asObservable().map(
        [context](std::int64_t index) { return selectingDrawingMutation(context, index); }));
    stateObservables_.push_back(drawingArrangedSubject_.asObservable().map(
        [](std::int64_t index) { return arrangingDrawingMutation(index); }));
    stateObservables_.push_back(drawingDeletedSubject_.asObservable().map(
        [](std::int64_t index) { return deletingDrawingMutation(index); }));
    stateObservables_.push_back(
        scrollEndedSubject_.asObservable().map([](platform::reactive::Unit) { return scrollEndedMutation(); }));
}

DrawingTimelineCollectionViewController::~DrawingTimelineCollectionViewController()
{
    scrollAnimation_.stop();
    if (pendingView_) {
        pendingView_->removeEventFilter(this);
    }
    if (movingSnapshotView_) {
        movingSnapshotView_->deleteLater();
    }
    if (indexView_) {
        indexView_->deleteLater();
    }
}

std::unique_ptr<QWidget> DrawingTimelineCollectionViewController::loadView() { return std::move(pendingView_); }

void DrawingTimelineCollectionViewController::setStore(const std::shared_ptr<DrawingStore>& store)
{
    store_ = store;
    if (!store) {
        return;
    }
    store->stateObservable()
        .subscribe([weak = QPointer(this)](const DrawingState& state) {
            if (weak) {
                weak->stateDidChange(state.model, state.action);
            }
        })
        .disposed(disposeBag_);
}

DrawingReducer DrawingTimelineCollectionViewController::insertingDrawingMutation(
    std::optional<QByteArray> elementsData, std::optional<QByteArray> thumbnailData) const
{
    const QPointer<const DrawingTimelineCollectionViewController> weak(this);
    return [weak, map = drawingLoadableMap_, elementsData, thumbnailData](
               const DrawingModel& model) -> std::optional<DrawingState> {
        if (!weak) {
            return std::nullopt;
        }
        return drawing::insertingDrawingMutation(DrawingTimelineContext { map, {} }, elementsData, thumbnailData)(model);
    };
}

void DrawingTimelineCollectionViewController::stateDidChange(const DrawingModel& model, DrawingAction action)
{
    const auto& document = model.document;
    const auto& drawings = document.drawingSequence.drawings;
    const std::size_t previousCount = uuids_.size();
    uuids_.clear();
    for (const auto& drawing : drawings) {
        uuids_.push_back(drawing.id);
    }
    auto& thumbnails = DrawingThumbnailCache::shared();
    if (action == DrawingAction::undo) {
        if (const auto* selected = selectedDrawing(document)) {
            thumbnails.needsUpdate.insert(selected->id);
        }
    }
    thumbnailMap_.clear();
    for (const auto& drawing : drawings) {
        thumbnailMap_[drawing.id] = thumbnails.thumbnail(drawing, model.hasScratch());
    }
    selectedDrawingIndex_ = document.selectedDrawingIndex;
    if (indexLabel_) {
        indexLabel_->setText(QString::number(selectedDrawingIndex_ + 1));
    }
    (void)previousCount;
    setContentOffset(contentOffset_);
    if (isViewLoaded()) {
        view()->update();
    }
    if (!isMoving_) {
        scrollToSelectedDrawing(isInited_);
    }
}

QRectF DrawingTimelineCollectionViewController::itemRect(std::int64_t index) const
{
    const QSize size = isViewLoaded() ? const_cast<DrawingTimelineCollectionViewController*>(this)->view()->size()
                                      : QSize();
    return layout::itemFrame(index, size.width(), size.height()).translated(-contentOffset_, 0);
}

std::optional<std::int64_t> DrawingTimelineCollectionViewController::itemAt(const QPointF& point) const
{
    for (std::int64_t index = 0; index < static_cast<std::int64_t>(uuids_.size()); ++index) {
        if (itemRect(index).contains(point)) {
            return index;
        }
    }
    return std::nullopt;
}

void DrawingTimelineCollectionViewController::paint(QPainter& painter) const
{
    QWidget* surface = const_cast<DrawingTimelineCollectionViewController*>(this)->view();
    painter.fillRect(surface->rect(), named("drawingTimelineBackground", QColor(229, 229, 234)));
    const QColor cell = named("drawingTimelineCell", Qt::white);
    const auto count = static_cast<std::int64_t>(uuids_.size());
    const auto first = layout::firstIndexInRect(contentOffset_, surface->width(), count);
    if (!first) {
        return;
    }
    std::vector<std::int64_t> visible;
    for (std::int64_t index = *first; index < count; ++index) {
        const QRectF frame = itemRect(index);
        if (frame.left() >= surface->width()) {
            break;
        }
        visible.push_back(index);
    }
    // Lower z first.
    std::sort(visible.begin(), visible.end(), [this](std::int64_t a, std::int64_t b) {
        return layout::zIndex(a, selectedDrawingIndex_) < layout::zIndex(b, selectedDrawingIndex_);
    });
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const auto index : visible) {
        if (isMoving_ && index == selectedDrawingIndex_) {
            continue;
        }
        const QRectF frame = itemRect(index);
        painter.fillRect(frame, cell);
        const auto found = thumbnailMap_.find(uuids_[static_cast<std::size_t>(index)]);
        if (found != thumbnailMap_.end() && !found->second.isNull()) {
            painter.drawImage(frame, found->second);
        }
        if (index != selectedDrawingIndex_) {
            painter.fillRect(frame, QColor(0, 0, 0, static_cast<int>(std::lround(255 * layout::dimmingAlpha))));
        }
    }
}

void DrawingTimelineCollectionViewController::setContentOffset(double offset)
{
    const auto count = static_cast<double>(std::max<std::size_t>(uuids_.size(), 1));
    contentOffset_ = std::clamp(offset, 0.0, layout::pitch * (count - 1));
    if (isViewLoaded()) {
        view()->update();
    }
}

void DrawingTimelineCollectionViewController::selectByScrolling()
{
    if (!isTracking_ || uuids_.empty()) {
        return;
    }
    const auto index = layout::drawingIndex(contentOffset_, static_cast<std::int64_t>(uuids_.size()));
    if (index != selectedDrawingIndex_) {
        drawingSelectedSubject_.onNext(index);
    }
}

void DrawingTimelineCollectionViewController::beginTracking()
{
    if (isTracking_) {
        return;
    }
    scrollAnimation_.stop();
    isTracking_ = true;
    showIndexView();
}

void DrawingTimelineCollectionViewController::endTracking()
{
    if (!isTracking_) {
        return;
    }
    setContentOffset(layout::restingOffset(contentOffset_));
    selectByScrolling();
    isTracking_ = false;
    hideIndexView();
    scrollEndedSubject_.onNext(platform::reactive::Unit {});
}

void DrawingTimelineCollectionViewController::scrollToSelectedDrawing(bool animated)
{
    if (!isViewLoaded() || isMoving_ || isTracking_) {
        return;
    }
    // A scroll still heading for an earlier selection stops, also when the strip already shows this one.
    scrollAnimation_.stop();
    const double target = layout::pitch * static_cast<double>(selectedDrawingIndex_);
    if (target == contentOffset_) {
        return;
    }
    isInited_ = true;
    if (!animated) {
        setContentOffset(target);
        return;
    }
    const double from = contentOffset_;
    scrollAnimation_ = platform::ui::Animator::animate(
        platform::ui::Timing { std::chrono::milliseconds(250), platform::ui::Easing::easeInOut, {}, {} },
        [weak = QPointer(this), from, target](double progress) {
            if (weak) {
                weak->setContentOffset(from + (target - from) * progress);
            }
        },
        {}, this);
}

void DrawingTimelineCollectionViewController::showIndexView()
{
    if (indexView_ || !parentViewController() || !isViewLoaded()) {
        return;
    }
    // Above the strip, on the editor's top view, which does not clip it.
    QWidget* parentView = view()->window();
    auto* container = new QWidget(parentView);
    container->resize(60, 36);
    const QPoint center = view()->mapTo(parentView, QPoint(view()->width() / 2, -54));
    container->move(center - QPoint(30, 18));
    auto* label = new QLabel(QString::number(selectedDrawingIndex_ + 1), container);
    label->setGeometry(0, 0, 60, 36);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(27);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    const QColor background = named("drawingTimelineLabelBackground", QColor(0, 122, 255));
    label->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 7px; }")
                             .arg(background.name(QColor::HexArgb)));
    container->show();
    container->raise();
    indexView_ = container;
    indexLabel_ = label;
}

void DrawingTimelineCollectionViewController::hideIndexView()
{
    if (indexView_) {
        indexView_->hide();
        indexView_->deleteLater();
    }
    indexView_.clear();
    indexLabel_.clear();
}

bool DrawingTimelineCollectionViewController::canPerformAction(EditAction action) const
{
    const auto store = store_.lock();
    const auto count = store ? static_cast<std::int64_t>(store->model().document.drawingSequence.drawings.size()) : 0;
    switch (action) {
    case EditAction::cut:
    case EditAction::del:
        return store && count >= 2;
    case EditAction::copy:
        return true;
    case EditAction::duplicate:
        return store && count < maximumDrawingCount;
    case EditAction::paste:
        return store && canPasteDrawing(count);
    }
    return false;
}

void DrawingTimelineCollectionViewController::perform(EditAction action)
{
    if (!canPerformAction(action)) {
        return;
    }
    const auto store = store_.lock();
    const auto serializeSelected = [&]() -> std::optional<SerializedDrawing> {
        return store ? serializedDrawing(store->model().document, selectedDrawingIndex_) : std::nullopt;
    };
    switch (action) {
    case EditAction::copy:
        if (const auto serialized = serializeSelected()) {
            writeDrawingToPasteboard(*serialized);
        }
        break;
    case EditAction::cut:
        // The frame goes only once it is safe on the pasteboard.
        if (const auto serialized = serializeSelected(); serialized && writeDrawingToPasteboard(*serialized)) {
            drawingDeletedSubject_.onNext(selectedDrawingIndex_);
        }
        break;
    case EditAction::del:
        drawingDeletedSubject_.onNext(selectedDrawingIndex_);
        break;
    case EditAction::paste:
        if (const auto pasted = readDrawingFromPasteboard()) {
            editReducers_.onNext(insertingDrawingMutation(pasted->elementsData, pasted->thumbnailData));
        }
        break;
    case EditAction::duplicate:
        if (const auto serialized = serializeSelected()) {
            editReducers_.onNext(insertingDrawingMutation(serialized->elementsData, serialized->thumbnailData));
        }
        break;
    }
}

void DrawingTimelineCollectionViewController::showEditMenu(const QPoint& at)
{
    if (editMenu_) {
        editMenu_->close();
        editMenu_->deleteLater();
    }
    auto* menu = new QMenu(view());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::pair<EditAction, const char*> items[] = {
        { EditAction::cut, "Cut" },
        { EditAction::copy, "Copy" },
        { EditAction::paste, "Paste" },
        { EditAction::del, "Delete" },
        { EditAction::duplicate, "Duplicate" },
    };
    for (const auto& [action, title] : items) {
        if (!canPerformAction(action)) {
            continue;
        }
        menu->addAction(QString::fromLatin1(title), this, [weak = QPointer(this), action = action] {
            if (weak) {
                weak->perform(action);
            }
        });
    }
    editMenu_ = menu;
    menu->popup(at);
}

bool DrawingTimelineCollectionViewController::handleKey(const QKeyEvent& event)
{
    const auto key = stripKey(event);
    if (!key) {
        return false;
    }
    if (key->edit) {
        perform(*key->edit);
        return true;
    }
    const auto next = selectedDrawingIndex_ + key->step;
    if (next >= 0 && next < static_cast<std::int64_t>(uuids_.size())) {
        drawingSelectedSubject_.onNext(next);
    }
    return true;
}

void DrawingTimelineCollectionViewController::handlePress(const QPointF& point)
{
    pressPoint_ = point;
    pressOffset_ = contentOffset_;
    pressDragged_ = false;
    holdTimer_.start();
}

void DrawingTimelineCollectionViewController::handleMove(const QPointF& point)
{
    if (isMoving_) {
        if (movingSnapshotView_ && parentViewController()) {
            const QPoint at = view()->mapTo(parentViewController()->view(), point.toPoint());
            movingSnapshotView_->move(at - QPoint(30, 30));
        }
        return;
    }
    if (!pressPoint_) {
        return;
    }
    const double dx = point.x() - pressPoint_->x();
    if (!pressDragged_ && std::abs(dx) < dragThreshold) {
        return;
    }
    pressDragged_ = true;
    holdTimer_.stop();
    beginTracking();
    setContentOffset(pressOffset_ - dx);
    selectByScrolling();
}

void DrawingTimelineCollectionViewController::handleRelease(const QPointF& point)
{
    holdTimer_.stop();
    const bool dragged = pressDragged_;
    pressPoint_.reset();
    pressDragged_ = false;
    if (isMoving_) {
        endMove(false, point);
        return;
    }
    if (dragged) {
        endTracking();
        return;
    }
    const auto item = itemAt(point);
    if (!item) {
        return;
    }
    if (*item != selectedDrawingIndex_) {
        drawingSelectedSubject_.onNext(*item);
    } else {
        const QRectF cell = itemRect(*item);
        showEditMenu(view()->mapToGlobal(QPointF(cell.center().x(), cell.top()).toPoint()));
    }
}

void DrawingTimelineCollectionViewController::beginMove()
{
    if (!pressPoint_ || pressDragged_ || uuids_.size() < 2) {
        return;
    }
    const auto item = itemAt(*pressPoint_);
    if (!item) {
        return;
    }
    isMoving_ = true;
    if (*item != selectedDrawingIndex_) {
        drawingSelectedSubject_.onNext(*item);
    }
    if (auto* parent = parentViewController()) {
        auto* snapshot = new QLabel(parent->view());
        snapshot->resize(60, 60);
        snapshot->setAutoFillBackground(true);
        QPalette palette = snapshot->palette();
        palette.setColor(QPalette::Window, named("drawingTimelineCell", Qt::white));
        snapshot->setPalette(palette);
        const auto found = thumbnailMap_.find(uuids_[static_cast<std::size_t>(*item)]);
        if (found != thumbnailMap_.end() && !found->second.isNull()) {
            snapshot->setPixmap(QPixmap::fromImage(found->second.scaled(60, 60)));
        }
        snapshot->move(view()->mapTo(parent->view(), pressPoint_->toPoint()) - QPoint(30, 30));
        snapshot->show();
        snapshot->raise();
        movingSnapshotView_ = snapshot;
    }
    view()->update();
}

void DrawingTimelineCollectionViewController::endMove(bool cancelled, const QPointF& point)
{
    isMoving_ = false;
    if (movingSnapshotView_) {
        movingSnapshotView_->hide();
        movingSnapshotView_->deleteLater();
    }
    movingSnapshotView_.clear();
    if (!cancelled && !uuids_.empty()) {
        const double contentX = point.x() + contentOffset_ - (view()->width() - layout::frameSide) * 0.5
            - layout::frameSide * 0.5;
        const auto destination = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::round(contentX / layout::pitch)),
            0, static_cast<std::int64_t>(uuids_.size()) - 1);
        if (destination != selectedDrawingIndex_) {
            drawingArrangedSubject_.onNext(destination);
        }
    }
    view()->update();
    scrollToSelectedDrawing(true);
}

bool DrawingTimelineCollectionViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize) {
        setContentOffset(layout::pitch * static_cast<double>(selectedDrawingIndex_));
        isInited_ = true;
    }
    return platform::ui::ViewController::eventFilter(watched, event);
}

} // namespace drawing
