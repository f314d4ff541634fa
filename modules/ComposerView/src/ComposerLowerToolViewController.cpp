#include <ComposerView/ComposerLowerToolViewController.hpp>

#include "DisabledImageButton.hpp"
#include "EditorColors.hpp"

#include <ComposerView/TimelineState.hpp>

#include <Common/ControlBuilders.hpp>
#include <TimeLabelView/TimeLabelView.hpp>

#include <platform/async/Queue.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QEvent>

namespace composer_view {

namespace {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;
using platform::reactive::Unit;

bool changesSelection(ComposerStateMutation mutation)
{
    switch (mutation) {
    case ComposerStateMutation::stateInitialized:
    case ComposerStateMutation::undo:
    case ComposerStateMutation::addAsset:
    case ComposerStateMutation::composedElementSelected:
    case ComposerStateMutation::deleteSelectedElement:
    case ComposerStateMutation::timelineScrolled:
        return true;
    default:
        return false;
    }
}

// True while a layer is dragged or trimmed on the timeline, false once that ends; none for other states.
std::optional<bool> timelineDragging(const ComposerState& state)
{
    switch (state.lastMutation) {
    case ComposerStateMutation::provisional:
    case ComposerStateMutation::composedElementOpEnded:
        return false;
    case ComposerStateMutation::composedElementMoved:
    case ComposerStateMutation::composedElementTrimmed:
        return std::any_cast<TimelineState>(&state.scratchState) != nullptr;
    default:
        return std::nullopt;
    }
}

struct ToolButtonSpec {
    const char* image;
    const char* disabledImage;
    const char* toolTip;
};

constexpr ToolButtonSpec toolButtonSpecs[] = {
    { "btn_chroma", "btn_chroma_disabled", "Chroma key" },
    { "btn_crop", "btn_crop_disabled", "Crop" },
    { "btn_mask", "btn_mask_disabled", "Mask" },
};

} // namespace

ComposerLowerToolViewController::ComposerLowerToolViewController(QWidget& cursorView, bool isSimpleUIStyle)
    : cursorView_(&cursorView)
    , isSimpleUIStyle_(isSimpleUIStyle)
{
    view();
    playButtonObservable_ = playButton_->clicks();
    editButtonObservable_ = editButton_->clicks();
    for (std::size_t tag = 0; tag < toolButtons_.size(); ++tag) {
        const auto type = composer_tools::composedElementToolTypeFromRawValue(static_cast<std::int64_t>(tag))
                              .value_or(composer_tools::ComposedElementToolType::chroma);
        toolButtonObservables_.push_back(toolButtons_[tag]->clicks().map([type](Unit) { return type; }));
    }
}

ComposerLowerToolViewController::~ComposerLowerToolViewController()
{
    if (cursorView_) {
        cursorView_->removeEventFilter(this);
    }
}

void ComposerLowerToolViewController::viewDidLoad()
{
    QWidget* root = view();
    labelView_ = new QWidget(root);
    timeLabelView_ = new time_label_view::TimeLabelView(std::nullopt, 0, labelView_);

    toolButtonsView_ = new QWidget(root);
    if (!isSimpleUIStyle_) {
        timelineResizeImageView_ = new QLabel(toolButtonsView_);
        timelineResizeImageView_->setAlignment(Qt::AlignCenter);
    }
    for (const auto& spec : toolButtonSpecs) {
        auto* button = new DisabledImageButton(
            QString::fromLatin1(spec.image), QString::fromLatin1(spec.disabledImage), toolButtonsView_);
        button->setToolTip(QString::fromLatin1(spec.toolTip));
        toolButtons_.push_back(button);
    }
    editButtonContainerView_ = new QWidget(toolButtonsView_);
    editImageName_ = QStringLiteral("btn_edit_animation");
    editButton_ = common::makeStandardButton(new platform::ui::Button(editButtonContainerView_), editImageName_);
    editButton_->setToolTip(QStringLiteral("Edit"));
    editButton_->hide();

    playButton_ = common::makeStandardButton(new platform::ui::Button(root), QStringLiteral("btn_play"));
    playButton_->setToolTip(QStringLiteral("Play"));
    applyColors(platform::ui::currentAppearance());

    root->installEventFilter(this);
    if (cursorView_) {
        cursorView_->installEventFilter(this);
    }
    layOut();
}

void ComposerLowerToolViewController::applyColors(platform::ui::Appearance appearance)
{
    fillBackground(view(), requiredColor("composerLowerToolbarContainer", appearance));
    const QColor background = requiredColor("standardBackground", appearance);
    fillBackground(labelView_, background);
    fillBackground(timeLabelView_, background);
    const QColor tint = requiredColor("standardButton", appearance);
    if (timelineResizeImageView_) {
        timelineResizeImageView_->setPixmap(
            QPixmap::fromImage(platform::ui::tintedImage(platform::ui::namedImage(QStringLiteral("img_up_down")), tint)));
    }
    for (platform::ui::Button* button : toolButtons_) {
        button->setTintColor(tint);
    }
    editButton_->setTintColor(tint);
    playButton_->setTintColor(tint);
}

void ComposerLowerToolViewController::viewWillAppear(bool) { layOut(); }

void ComposerLowerToolViewController::didMoveToParent(platform::ui::ViewController*) { layOut(); }

void ComposerLowerToolViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous)
{
    if (!isViewLoaded()) {
        return;
    }
    if (previous.appearance != traitCollection().appearance) {
        applyColors(traitCollection().appearance);
    }
    layOut();
}

bool ComposerLowerToolViewController::eventFilter(QObject* watched, QEvent* event)
{
    const bool geometryChanged = event->type() == QEvent::Resize || event->type() == QEvent::Move
        || event->type() == QEvent::Show || event->type() == QEvent::ParentChange;
    if (geometryChanged && (watched == view() || watched == cursorView_.data() || cursorAncestors_.contains(watched))) {
        layOut();
    }
    return platform::ui::ViewController::eventFilter(watched, event);
}

void ComposerLowerToolViewController::layOut()
{
    QWidget* root = view();
    double cursorCenterX = root->width() / 2.0;
    if (cursorView_ && cursorView_->window() == root->window()) {
        // The cursor moves with the views that hold it, which tell nothing to the cursor itself.
        for (QWidget* ancestor = cursorView_->parentWidget(); ancestor != nullptr && !ancestor->isWindow();
             ancestor = ancestor->parentWidget()) {
            if (!cursorAncestors_.contains(ancestor)) {
                cursorAncestors_.insert(ancestor);
                ancestor->installEventFilter(this);
            }
        }
        const QPointF centre(cursorView_->width() / 2.0, 0);
        cursorCenterX = root->mapFrom(root->window(), cursorView_->mapTo(root->window(), centre)).x();
    }
    layout_ = lowerToolbarLayout(
        root->size(), traitCollection().isCompactRegular(), timelineResizeImageView_ != nullptr, cursorCenterX);
    labelView_->setGeometry(layout_.labelView.toRect());
    timeLabelView_->setGeometry(layout_.timeLabel.toRect().translated(-labelView_->pos()));
    toolButtonsView_->setGeometry(root->rect());
    playButton_->setGeometry(layout_.playButton.toRect());
    editButtonContainerView_->setGeometry(layout_.editCell.toRect());
    editButton_->setGeometry(layout_.editButton.toRect().translated(-editButtonContainerView_->pos()));
    for (std::size_t i = 0; i < toolButtons_.size(); ++i) {
        toolButtons_[i]->setGeometry(layout_.toolButtons[i].toRect());
    }
    if (timelineResizeImageView_ && layout_.resizeHandle) {
        timelineResizeImageView_->setGeometry(layout_.resizeHandle->toRect());
    }
}

void ComposerLowerToolViewController::setViewModel(
    const std::shared_ptr<composer_view_model::ComposerViewModel>& viewModel)
{
    if (hasViewModel_ || !viewModel) {
        qFatal("ERROR: SET VIEW MODEL");
    }
    hasViewModel_ = true;
    // The opening state can be published before this subscription (the editor's first layout runs while its views
    // are installed): the buttons start from the state the view model holds, as every later state sets them.
    showElementType(lowerToolbarElementType(viewModel->document()));
    const auto& states = viewModel->stateObservable();
    const auto weak = weak_from_this();
    states.filter([](const ComposerState& state) { return changesSelection(state.lastMutation); })
        .map([](const ComposerState& state) { return lowerToolbarElementType(state.document); })
        .share()
        .observeOn(platform::async::mainQueue())
        .subscribe([weak, this](LowerToolbarElementType type) {
            if (!weak.expired()) {
                showElementType(type);
            }
        })
        .disposed(disposeBag_);
    states.filter([](const ComposerState& state) { return timelineDragging(state).has_value(); })
        .map([](const ComposerState& state) { return *timelineDragging(state); })
        .share()
        .subscribe([weak, this](bool dragging) {
            if (!weak.expired()) {
                playButton_->setHidden(dragging);
                toolButtonsView_->setHidden(dragging);
            }
        })
        .disposed(disposeBag_);
}

void ComposerLowerToolViewController::showElementType(LowerToolbarElementType type)
{
    for (platform::ui::Button* button : toolButtons_) {
        button->setEnabled(type == LowerToolbarElementType::raster);
    }
    editButton_->setHidden(type != LowerToolbarElementType::animation
        && type != LowerToolbarElementType::composition && type != LowerToolbarElementType::text);
    QString image;
    switch (type) {
    case LowerToolbarElementType::animation:
        image = QStringLiteral("btn_edit_animation");
        break;
    case LowerToolbarElementType::composition:
        image = QStringLiteral("btn_edit_composition");
        break;
    case LowerToolbarElementType::text:
        image = QStringLiteral("btn_edit_text");
        break;
    default:
        return;
    }
    editImageName_ = image;
    common::makeStandardButton(editButton_, image);
}

} // namespace composer_view
