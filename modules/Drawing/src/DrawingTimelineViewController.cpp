#include "Drawing/DrawingTimelineViewController.hpp"

#include <Common/Alert.hpp>
#include <Common/ControlBuilders.hpp>
#include <Common/LocalizedString.hpp>

#include <platform/ui/NamedAssets.hpp>

#include <QEvent>
#include <QMessageBox>

namespace drawing {

namespace {

constexpr int sideWidth = 60;

std::int64_t drawingCount(const DrawingModel& model)
{
    return static_cast<std::int64_t>(model.document.drawingSequence.drawings.size());
}

} // namespace

void DrawingTimelineViewController::applyColors(platform::ui::Appearance appearance)
{
    QPalette palette = addDrawingButton_->palette();
    palette.setColor(QPalette::Window,
        platform::ui::namedColor(QStringLiteral("standardPanelBackground"), appearance).value_or(QColor(249, 249, 249)));
    palette.setColor(QPalette::Button, palette.color(QPalette::Window));
    addDrawingButton_->setPalette(palette);
    if (const auto tint = platform::ui::namedColor(QStringLiteral("standardButton"), appearance)) {
        addDrawingButton_->setTintColor(*tint);
    }
    QPalette labelPalette = framesLeftLabel_->palette();
    labelPalette.setColor(QPalette::WindowText,
        platform::ui::namedColor(QStringLiteral("standardLabelMedium"), appearance).value_or(QColor(108, 108, 112)));
    framesLeftLabel_->setPalette(labelPalette);
}

void DrawingTimelineViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous)
{
    ViewController::traitCollectionDidChange(previous);
    if (traitCollection().appearance != previous.appearance) {
        applyColors(traitCollection().appearance);
    }
}

DrawingTimelineViewController::DrawingTimelineViewController(SharedDrawingLoadableMap drawingLoadableMap)
    : strip_(std::make_shared<DrawingTimelineCollectionViewController>(std::move(drawingLoadableMap)))
    , pendingView_(std::make_unique<QWidget>())
{
    QWidget* root = pendingView_.get();
    addDrawingButton_ = common::makeStandardButton(new platform::ui::Button(root), QStringLiteral("btn_add"));
    addDrawingButton_->setAutoFillBackground(true);
    framesLeftLabel_ = new QLabel(root);
    QFont font = framesLeftLabel_->font();
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    framesLeftLabel_->setFont(font);
    framesLeftLabel_->setAlignment(Qt::AlignCenter);
    framesLeftLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    applyColors(platform::ui::currentAppearance());
    root->installEventFilter(this);

    stateObservables_ = strip_->stateObservables();
    const QPointer<DrawingTimelineViewController> weak(this);
    stateObservables_.push_back(addDrawingButton_->clicks()
            .filter([weak](platform::reactive::Unit) {
                const auto store = weak ? weak->store() : nullptr;
                if (!store) {
                    return false;
                }
                const auto count = drawingCount(store->model());
                if (count == maximumDrawingCount) {
                    auto alert = common::okayAlert(common::localizedString(QStringLiteral("alert.failure.title")),
                        common::localizedString(QStringLiteral("drawing.frame-limit.message")).arg(maximumDrawingCount));
                    alert->setParent(weak->view()->window(), Qt::Dialog);
                    alert->setAttribute(Qt::WA_DeleteOnClose);
                    alert.release()->open();
                }
                return count < maximumDrawingCount;
            })
            .map([weak](platform::reactive::Unit) -> DrawingReducer {
                if (!weak || !weak->strip_) {
                    return [](const DrawingModel&) -> std::optional<DrawingState> { return std::nullopt; };
                }
                return weak->strip_->insertingDrawingMutation(std::nullopt, std::nullopt);
            }));
}

DrawingTimelineViewController::~DrawingTimelineViewController()
{
    if (pendingView_) {
        pendingView_->removeEventFilter(this);
    }
}

std::unique_ptr<QWidget> DrawingTimelineViewController::loadView()
{
    auto root = std::move(pendingView_);
    addChild(strip_);
    strip_->view()->setParent(root.get());
    strip_->view()->show();
    strip_->view()->lower();
    return root;
}

void DrawingTimelineViewController::setStore(const std::shared_ptr<DrawingStore>& store)
{
    store_ = store;
    if (!store) {
        return;
    }
    strip_->setStore(store);
    store->stateObservable()
        .subscribe([label = QPointer(framesLeftLabel_)](const DrawingState& state) {
            if (!label) {
                return;
            }
            switch (state.action.value()) {
            case DrawingAction::initState:
            case DrawingAction::undo:
            case DrawingAction::drawingAdded:
            case DrawingAction::drawingDeleted:
                label->setText(QString::number(maximumDrawingCount - drawingCount(state.model)));
                break;
            default:
                break;
            }
        })
        .disposed(disposeBag_);
}

void DrawingTimelineViewController::layOut()
{
    QWidget* root = view();
    strip_->view()->setGeometry(root->rect());
    addDrawingButton_->setGeometry(root->width() - sideWidth, 0, sideWidth, root->height());
    const int labelHeight = framesLeftLabel_->sizeHint().height();
    framesLeftLabel_->setGeometry(
        root->width() - sideWidth, root->height() - labelHeight - 2, sideWidth, labelHeight);
    addDrawingButton_->raise();
    framesLeftLabel_->raise();
}

bool DrawingTimelineViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize) {
        layOut();
    }
    return platform::ui::ViewController::eventFilter(watched, event);
}

} // namespace drawing
