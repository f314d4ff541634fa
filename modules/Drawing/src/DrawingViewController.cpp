#include "Drawing/DrawingViewController.hpp"

#include "Drawing/DocumentEditing.hpp"
#include "Drawing/DrawingEditorLayout.hpp"
#include "Drawing/DrawingElements.hpp"

#include <AppSettings/AppSettings.hpp>
#include <Common/Alert.hpp>
#include <Common/Constants.hpp>
#include <Common/LocalizedString.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/ui/Animation.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/SafeArea.hpp>

#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>

namespace drawing {

namespace {

namespace drawing_keys {
inline constexpr const char* saveFailure = "drawing.save-failure.message";
} // namespace drawing_keys

// The checkerboard behind the see-through canvas, in the look of the current appearance.
class CheckerboardView final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool dark = palette().color(QPalette::Window).lightness() < 128;
        painter.fillRect(rect(),
            dark ? common::Constants::darkGreyCheckerboardColor() : common::Constants::lightCheckerboardColor());
    }
};

model::DrawingSequenceDocument initialDocument(model::DrawingSequenceDocument document)
{
    using model::DrawingToolType;
    // The application's setting decides, whatever the creator passed for the bar.
    if ((document.selectedTool == DrawingToolType::transform || document.selectedTool == DrawingToolType::modify)
        && !app_settings::AppSettings::shared().advancedDrawingToolsEnabled()) {
        document.selectedTool = DrawingToolType::brush;
    }
    const auto index = static_cast<std::size_t>(document.selectedDrawingIndex);
    auto& drawings = document.drawingSequence.drawings;
    drawings[index] = loadingElements(drawings[index]);
    return document;
}

std::vector<platform::reactive::Observable<DrawingReducer>> concatenated(
    std::initializer_list<const std::vector<platform::reactive::Observable<DrawingReducer>>*> lists)
{
    std::vector<platform::reactive::Observable<DrawingReducer>> all;
    for (const auto* list : lists) {
        all.insert(all.end(), list->begin(), list->end());
    }
    return all;
}

} // namespace

std::shared_ptr<DrawingViewController> DrawingViewController::make(const model::DrawingSequenceDocument& document,
    common::ColorSettingsProvider& colorSettingsProvider, bool isAdvancedDrawingToolsEnabled,
    std::shared_ptr<ExportActivitiesProvider> exportActivitiesProvider, bool isNewAsset, bool isModal,
    platform::reactive::Scheduler& scheduler)
{
    if (!selectedDrawing(document)) {
        return nullptr;
    }
    return std::make_shared<DrawingViewController>(document, colorSettingsProvider, isAdvancedDrawingToolsEnabled,
        std::move(exportActivitiesProvider), isNewAsset, isModal, scheduler);
}

DrawingViewController::DrawingViewController(const model::DrawingSequenceDocument& document,
    common::ColorSettingsProvider& colorSettingsProvider, bool isAdvancedDrawingToolsEnabled,
    std::shared_ptr<ExportActivitiesProvider> exportActivitiesProvider, bool isNewAsset, bool isModal,
    platform::reactive::Scheduler& scheduler)
    : drawingLoadableMap_(std::make_shared<DrawingLoadableMap>())
    , exportActivitiesProvider_(std::move(exportActivitiesProvider))
    , isNewAsset_(isNewAsset)
    , isModal_(isModal)
    , scheduler_(scheduler)
    , observable_(platform::reactive::Observable<SavedDrawingSequence>::empty())
{
    const auto& drawingSource = worker::installedStoredSources().drawings;
    for (const auto& drawing : document.drawingSequence.drawings) {
        (*drawingLoadableMap_)[drawing.id] = worker::DrawingLoadable::create(drawing, drawingSource);
    }
    upper_ = std::make_shared<UpperToolViewController>();
    lower_ = std::make_shared<LowerToolViewController>(isAdvancedDrawingToolsEnabled);
    timeline_ = std::make_shared<DrawingTimelineViewController>(drawingLoadableMap_);
    canvas_ = std::make_shared<CanvasViewController>(drawingLoadableMap_, lower_->toolButtonAnchorMap(),
        lower_->toggleToolPanelObservables(), lower_->colorButton(), colorSettingsProvider, isModal);

    undoStack_ = makeDrawingUndoStack();
    const std::weak_ptr<DrawingUndoStack> weakStack = undoStack_;
    const std::vector<platform::reactive::Observable<DrawingReducer>> settings { settingsReducers_.asObservable() };
    std::vector<platform::reactive::Observable<DrawingReducer>> undoRedo {
        upper_->undoButton()->clicks().map([weakStack](platform::reactive::Unit) { return undoReducer(weakStack); }),
        upper_->redoButton()->clicks().map([weakStack](platform::reactive::Unit) { return redoReducer(weakStack); }),
    };
    store_ = makeDrawingStore(initialDocument(document),
        concatenated({ &upper_->stateObservables(), &canvas_->stateObservables(), &lower_->stateObservables(),
            &timeline_->stateObservables(), &settings, &undoRedo }),
        undoStack_);
    lower_->setStore(store_);
    timeline_->setStore(store_);
    if (!isModal_) {
        canvas_->setStore(store_);
    }

    const QPointer<DrawingViewController> weak(this);
    observable_ = platform::reactive::Observable<SavedDrawingSequence>::create(
        [weak](platform::reactive::Observer<SavedDrawingSequence> observer) {
            if (!weak) {
                observer.onCompleted();
                return platform::reactive::Disposable::empty();
            }
            return weak->upper_->doneButton()->clicks().subscribe([weak, observer](platform::reactive::Unit) {
                if (observer.isStopped()) {
                    return;
                }
                if (!weak) {
                    observer.onCompleted();
                    return;
                }
                weak->finish(observer);
            });
        })
                      .share();

    canvas_->isPlayingRelay()
        .subscribe([button = QPointer(lower_->playButton())](bool playing) {
            if (button) {
                button->setSelected(playing);
            }
        })
        .disposed(disposeBag_);
    isTimelineCollapsedRelay_
        .subscribe([button = QPointer(lower_->toggleTimelineButton())](bool collapsed) {
            if (button) {
                button->setSelected(collapsed);
            }
        })
        .disposed(disposeBag_);
    upper_->settingsButton()
        ->clicks()
        .subscribe([weak](platform::reactive::Unit) {
            if (weak) {
                weak->presentSettings();
            }
        })
        .disposed(disposeBag_);
    lower_->toggleTimelineButton()
        ->clicks()
        .subscribe([weak](platform::reactive::Unit) {
            if (weak) {
                weak->toggleTimeline();
            }
        })
        .disposed(disposeBag_);
    lower_->playButton()
        ->clicks()
        .subscribe([weak](platform::reactive::Unit) {
            if (weak) {
                weak->canvas_->togglePlayback();
            }
        })
        .disposed(disposeBag_);

    store_->stateObservable()
        .subscribe([weak](const DrawingState& state) {
            if (!weak) {
                return;
            }
            // A pair passes once no newer one came for a second.
            weak->pendingSynchronization_.set(
                weak->scheduler_.scheduleAfter(std::chrono::seconds(1), [weak, model = state.model] {
                    if (weak) {
                        weak->synchronize(model);
                    }
                }));
        })
        .disposed(disposeBag_);
    store_->stateObservable()
        .asObservable()
        .filter([](const DrawingState& state) {
            switch (state.action.value()) {
            case DrawingAction::undo:
            case DrawingAction::elementAddedOrRemoved:
            case DrawingAction::selectedElementsArranged:
            case DrawingAction::selectedElementsModified:
                return true;
            default:
                return false;
            }
        })
        .subscribe([weak](const DrawingState& state) {
            if (weak) {
                weak->refreshRenderingCache(state.model);
            }
        })
        .disposed(disposeBag_);
    store_->stateObservable()
        .asObservable()
        .filter([](const DrawingState& state) {
            return state.action == DrawingAction::elementAddedOrRemoved
                && isSelectedDrawingUnloaded(state.model.document);
        })
        .subscribe([weak](const DrawingState&) {
            if (weak) {
                weak->showUnreadableFrameAlert();
            }
        })
        .disposed(disposeBag_);
}

DrawingViewController::~DrawingViewController() { pendingSynchronization_.dispose(); }

void DrawingViewController::connectCanvasStore() { canvas_->setStore(store_); }

int DrawingViewController::lowerBarHeight() const { return lowerToolBarHeight(lower_->arrangement()); }

void DrawingViewController::viewDidLoad()
{
    QWidget* root = view();
    root->setFocusPolicy(Qt::StrongFocus);
    root->installEventFilter(this);
    auto* checkerboard = new CheckerboardView(root);
    checkerboard->setObjectName(QStringLiteral("drawingEditorCheckerboard"));
    checkerboard->lower();
    fillers_.emplace_back(checkerboard);
    embedChild(upper_, root);
    embedChild(canvas_, root);
    embedChild(lower_, root);
    embedChild(timeline_, root);
    for (int band = 0; band < 4; ++band) {
        auto* filler = new QWidget(root);
        filler->setAutoFillBackground(true);
        bands_.emplace_back(filler);
        fillers_.emplace_back(filler);
    }
    applyColors(platform::ui::currentAppearance());
    upper_->addShortcuts(*root);
    lower_->addShortcuts(*root);
    store_->stateObservable()
        .subscribe([weak = QPointer(this)](const DrawingState& state) {
            if (weak) {
                weak->installToolShortcuts(state.model.document.selectedTool);
            }
        })
        .disposed(disposeBag_);
    updateLayout(traitCollection());
}

void DrawingViewController::installToolShortcuts(model::DrawingToolType tool)
{
    if (shortcutsTool_ == tool) {
        return;
    }
    if (shortcutsTool_) {
        if (auto* previous = canvas_->toolPropertiesViewController(*shortcutsTool_)) {
            previous->removeShortcuts();
        }
    }
    shortcutsTool_ = tool;
    if (auto* panel = canvas_->toolPropertiesViewController(tool)) {
        panel->addShortcuts(*view());
    }
}

void DrawingViewController::viewWillAppear(bool) { updateLayout(traitCollection()); }

void DrawingViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous)
{
    if (isViewLoaded()) {
        if (traitCollection().appearance != previous.appearance) {
            applyColors(traitCollection().appearance);
        }
        updateLayout(traitCollection());
    }
}

void DrawingViewController::applyColors(platform::ui::Appearance appearance)
{
    const QColor background
        = platform::ui::namedColor(QStringLiteral("standardBackground"), appearance).value_or(Qt::white);
    for (const auto& band : bands_) {
        QPalette palette = band->palette();
        palette.setColor(QPalette::Window, background);
        band->setPalette(palette);
    }
}

void DrawingViewController::updateLayout(const platform::ui::TraitCollection& traits)
{
    std::optional<int> navigationBarHeight;
    auto* presenting = dynamic_cast<platform::ui::NavigationController*>(presentingViewController());
    if (navigationController() || presenting) {
        navigationBarHeight = platform::ui::NavigationController::barHeight;
    }
    upperBarHeight_ = drawingEditorUpperBarHeight(navigationBarHeight, traits);
    if (isTimelineCollapsedRelay_.value() && traits.verticalSizeClass == platform::ui::SizeClass::regular) {
        timelineOffset_ = 0;
        isTimelineCollapsedRelay_.accept(false);
    }
    layOut();
}

void DrawingViewController::layOut()
{
    if (!isViewLoaded()) {
        return;
    }
    QWidget* root = view();
    const auto layout = drawingEditorLayout(
        root->rect(), platform::ui::safeAreaRect(*root), upperBarHeight_, lowerBarHeight(), timelineOffset_);
    upper_->view()->setGeometry(layout.upperBar);
    canvas_->view()->setGeometry(layout.canvas);
    lower_->view()->setGeometry(layout.lowerBar);
    timeline_->view()->setGeometry(layout.timeline);
    fillers_.front()->setGeometry(layout.canvas);
    for (std::size_t band = 0; band < layout.fillers.size(); ++band) {
        fillers_[band + 1]->setGeometry(layout.fillers[band]);
        fillers_[band + 1]->raise();
    }
}

bool DrawingViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (isViewLoaded() && watched == view()) {
        if (event->type() == QEvent::Resize) {
            layOut();
        } else if (event->type() == QEvent::KeyPress && handleKey(*static_cast<QKeyEvent*>(event))) {
            return true;
        }
    }
    return platform::ui::ViewController::eventFilter(watched, event);
}

bool DrawingViewController::handleKey(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Space && event.modifiers() == Qt::NoModifier) {
        lower_->playButton()->click();
        return true;
    }
    return false;
}

void DrawingViewController::presentSettings()
{
    std::optional<std::vector<platform::ui::ShareActivityType>> activities;
    if (exportActivitiesProvider_) {
        activities = exportActivitiesProvider_->exportActivities(store_->model().document);
    }
    auto sheet = std::make_shared<DrawingSettingsTableViewController>(drawingLoadableMap_, std::move(activities));
    sheet->setStore(store_);
    sheet->setProjectTitle(projectTitle_);
    auto navigation = std::make_shared<platform::ui::NavigationController>(sheet);
    navigation->setModalPresentationStyle(platform::ui::PresentationStyle::popover);
    navigation->popoverOptions().sourceView = upper_->settingsButton();
    navigation->popoverOptions().sourceRect = upper_->settingsButton()->rect();
    navigation->popoverOptions().permittedArrowDirections = static_cast<int>(platform::ui::ArrowDirection::up);
    const QPointer<DrawingViewController> weak(this);
    upper_->present(navigation, true, [weak, sheet] {
        if (!weak) {
            return;
        }
        sheet->stateObservable()
            .subscribe([weak](const DrawingReducer& reducer) {
                if (weak) {
                    weak->settingsReducers_.onNext(reducer);
                }
            })
            .disposed(weak->disposeBag_);
    });
}

void DrawingViewController::toggleTimeline()
{
    if (!isViewLoaded()) {
        return;
    }
    const double from = timelineOffset_;
    const double target = from > 0 ? 0 : drawingTimelineHeight;
    const auto model = store_->model();
    const QPointer<DrawingViewController> weak(this);
    platform::ui::Animator::animate(
        platform::ui::Timing { std::chrono::milliseconds(250), platform::ui::Easing::easeInOut, {}, {} },
        [weak, from, target, model](double progress) {
            if (!weak) {
                return;
            }
            weak->timelineOffset_ = from + (target - from) * progress;
            weak->layOut();
            weak->canvas_->setNeedsUpdateTransforms();
            weak->canvas_->render(model, std::nullopt);
        },
        [weak](bool) {
            if (weak) {
                weak->isTimelineCollapsedRelay_.accept(weak->timelineOffset_ > 0);
            }
        },
        this);
}

void DrawingViewController::finish(platform::reactive::Observer<SavedDrawingSequence> observer)
{
    try {
        auto saved = saveDrawingSequence();
        canvas_->overlayView()->setDrawingDelegate(nullptr);
        observer.onNext(saved);
        observer.onCompleted();
    } catch (...) {
        auto alert = common::failureAlert(
            drawing_keys::saveFailure, QStringLiteral("Saving the animation failed"), std::current_exception());
        alert->setParent(view(), Qt::Dialog);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert.release()->open();
    }
}

void DrawingViewController::showUnreadableFrameAlert()
{
    if (!isViewLoaded() || unreadableFrameAlert_) {
        return;
    }
    auto alert = common::okayAlert(common::localizedString(QStringLiteral("alert.failure.title")),
        common::localizedString(QStringLiteral("drawing.frame-unreadable.message")));
    alert->setParent(view(), Qt::Dialog);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    unreadableFrameAlert_ = alert.release();
    unreadableFrameAlert_->open();
}

QTransform DrawingViewController::animatedTransitioningTransform() const
{
    QWidget* canvasView = canvas_->view();
    QWidget* root = isViewLoaded() ? const_cast<DrawingViewController*>(this)->view() : canvasView;
    const QPointF center = QRectF(canvasView->mapTo(root, QPoint(0, 0)), QSizeF(canvasView->size())).center();
    const auto document = store_->model().document;
    return QTransform::fromTranslate(-document.viewCenter.x(), -document.viewCenter.y())
        * QTransform::fromScale(document.viewScale, document.viewScale)
        * QTransform::fromTranslate(center.x(), center.y());
}

std::optional<animated_transitioning::AnimatedTransitioningElement>
DrawingViewController::animatedTransitioningElement() const
{
    const auto document = store_->model().document;
    const auto* drawing = selectedDrawing(document);
    if (!drawing) {
        return std::nullopt;
    }
    model::DrawingSequence frame(document.drawingSequence.id(), { *drawing }, 1, std::nullopt, {});
    return animated_transitioning::AnimatedTransitioningElement::composableElement(
        model::ComposableElementWrapper(std::move(frame)));
}

void DrawingViewController::animatedTransitioningWillBegin(bool isPresenting)
{
    if (!isPresenting) {
        canvas_->view()->hide();
    }
}

} // namespace drawing
