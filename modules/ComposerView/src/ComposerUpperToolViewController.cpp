#include <ComposerView/ComposerUpperToolViewController.hpp>

#include "CaptureButton.hpp"
#include "EditorColors.hpp"

#include <Common/ControlBuilders.hpp>
#include <ComposerTools/ToolButton.hpp>

#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QEvent>
#include <QGraphicsOpacityEffect>

namespace composer_view {

namespace {

constexpr auto cameraToggleFade = std::chrono::milliseconds(250);

platform::ui::Button* standardButton(QWidget* parent, const char* image, const char* toolTip)
{
    auto* button = common::makeStandardButton(new platform::ui::Button(parent), QString::fromLatin1(image));
    button->setToolTip(QString::fromLatin1(toolTip));
    return button;
}

} // namespace

ComposerUpperToolViewController::ComposerUpperToolViewController(bool isAdvancedCanvas)
    : isAdvancedCanvas_(isAdvancedCanvas)
{
    view();
}

ComposerUpperToolViewController::~ComposerUpperToolViewController() = default;

void ComposerUpperToolViewController::viewDidLoad()
{
    QWidget* root = view();
    backButton_ = standardButton(root, "btn_caret_back", "Back to the gallery");
    resetViewButton_ = standardButton(root, "btn_scale_reset", "Reset view");
    resetViewButton_->setVisible(isAdvancedCanvas_);
    undoView_ = new QWidget(root);
    undoButton_ = standardButton(undoView_, "btn_undo", "Undo");
    redoButton_ = standardButton(undoView_, "btn_redo", "Redo");

    captureView_ = new QWidget(root);
    captureButton_ = new CaptureButton(captureView_);
    segmentedControl_ = common::makeSegmentedControl(new platform::ui::SegmentedControl(captureView_),
        { QStringLiteral("VIDEO"), QStringLiteral("IMAGE") }, 0);
    QFont segmentFont = platform::ui::systemFont(14);
    segmentFont.setWeight(QFont::Medium);
    segmentedControl_->setFont(segmentFont);

    propertiesView_ = new QWidget(root);
    cameraToggleButton_ = standardButton(propertiesView_, "btn_camera_toggle", "Switch camera");
    cameraToggleAlpha_ = new QGraphicsOpacityEffect(cameraToggleButton_);
    cameraToggleAlpha_->setOpacity(1);
    cameraToggleButton_->setGraphicsEffect(cameraToggleAlpha_);
    cameraToggleButton_->hide();
    settingsButton_ = standardButton(propertiesView_, "btn_prefs", "Project settings");
    helpButton_ = new composer_tools::ToolButton(
        QStringLiteral("img_help"), composer_tools::ToolButton::BackgroundShown::always, propertiesView_);
    helpButton_->setText(QStringLiteral("?"));
    QFont helpFont = platform::ui::systemFont(18);
    helpFont.setWeight(QFont::DemiBold);
    helpButton_->setFont(helpFont);
    helpButton_->setToolTip(QStringLiteral("Help"));

    applyColors(platform::ui::currentAppearance());
    root->installEventFilter(this);
    layOut();
}

void ComposerUpperToolViewController::applyColors(platform::ui::Appearance appearance)
{
    fillBackground(view(), requiredColor("standardBackground", appearance));
    const QColor tint = requiredColor("standardButton", appearance);
    for (platform::ui::Button* button : { backButton_.data(), resetViewButton_.data(), undoButton_.data(),
             redoButton_.data(), cameraToggleButton_.data(), settingsButton_.data(), helpButton_.data() }) {
        button->setTintColor(tint);
    }
    helpButton_->setTitleColor(tint);
}

ComposerUpperToolViewController::Taps ComposerUpperToolViewController::backButtonObservable() const
{
    return backButton_->clicks();
}
ComposerUpperToolViewController::Taps ComposerUpperToolViewController::cameraToggleButtonObservable() const
{
    return cameraToggleButton_->clicks();
}
ComposerUpperToolViewController::Taps ComposerUpperToolViewController::captureButtonObservable() const
{
    return captureButton_->clicks();
}
ComposerUpperToolViewController::Taps ComposerUpperToolViewController::helpButtonObservable() const
{
    return helpButton_->clicks();
}
ComposerUpperToolViewController::Taps ComposerUpperToolViewController::projectSettingsButtonObservable() const
{
    return settingsButton_->clicks();
}
ComposerUpperToolViewController::Taps ComposerUpperToolViewController::redoButtonObservable() const
{
    return redoButton_->clicks();
}
ComposerUpperToolViewController::Taps ComposerUpperToolViewController::resetViewButtonObservable() const
{
    return resetViewButton_->clicks();
}
ComposerUpperToolViewController::Taps ComposerUpperToolViewController::undoButtonObservable() const
{
    return undoButton_->clicks();
}

platform::reactive::Observable<model::CaptureType> ComposerUpperToolViewController::captureTypeObservable() const
{
    const QPointer<platform::ui::SegmentedControl> control = segmentedControl_;
    return platform::reactive::Observable<int>::create([control](platform::reactive::Observer<int> observer) {
        if (!control) {
            return platform::reactive::Disposable::empty();
        }
        observer.onNext(control->selectedIndex());
        return control->selections().subscribe(observer);
    })
        .filter([](int index) { return model::captureTypeFromIndex(index).has_value(); })
        .map([](int index) { return *model::captureTypeFromIndex(index); });
}

platform::ui::Button* ComposerUpperToolViewController::captureButton() const { return captureButton_; }

QString ComposerUpperToolViewController::captureButtonBackgroundName() const
{
    return captureButton_->backgroundImageName();
}

void ComposerUpperToolViewController::updateCaptureButton(model::CaptureType captureType, bool hasCamera)
{
    QString title;
    QString background;
    switch (captureType) {
    case model::CaptureType::video:
        title = hasCamera ? QStringLiteral("Record Video") : QStringLiteral("Export Video");
        background = hasCamera ? QStringLiteral("img_create") : QStringLiteral("img_export");
        break;
    case model::CaptureType::gif:
        title = hasCamera ? QStringLiteral("Record GIF") : QStringLiteral("Export GIF");
        background = hasCamera ? QStringLiteral("img_create") : QStringLiteral("img_export");
        break;
    case model::CaptureType::image:
        title = QStringLiteral("Capture Image");
        background = QStringLiteral("img_capture");
        break;
    }
    if (captureButton_->text() != title) {
        captureButton_->setText(title);
        captureButton_->setBackgroundImage(background);
        ++captureButtonUpdates_;
    }
    const std::int64_t index = model::index(captureType);
    const int segment = index >= 0 && index < segmentedControl_->segmentCount() ? static_cast<int>(index) : -1;
    if (segmentedControl_->selectedIndex() != segment) {
        segmentedControl_->setSelectedIndex(segment);
    }
}

void ComposerUpperToolViewController::setCameraToggleButtonHidden(bool hidden, bool animated)
{
    // A fade under way counts as done: a hide and a quick show leave the button shown.
    const bool current = cameraToggleAnimation_.isRunning() ? cameraToggleHiding_ : cameraToggleButton_->isHidden();
    if (current == hidden) {
        return;
    }
    cameraToggleHiding_ = hidden;
    cameraToggleAnimation_.stop();
    cameraToggleButton_->setHidden(!hidden);
    if (!animated) {
        cameraToggleAlpha_->setOpacity(1);
        cameraToggleButton_->setHidden(hidden);
        layOut();
        return;
    }
    const double target = hidden ? 0 : 1;
    cameraToggleAlpha_->setOpacity(1 - target);
    cameraToggleButton_->show();
    const QPointer<QGraphicsOpacityEffect> alpha = cameraToggleAlpha_;
    const QPointer<platform::ui::Button> button = cameraToggleButton_;
    cameraToggleAnimation_ = platform::ui::Animator::animate(
        platform::ui::Timing { cameraToggleFade, platform::ui::Easing::easeInOut, std::nullopt,
            std::chrono::milliseconds(0) },
        [alpha, target](double progress) {
            if (alpha) {
                alpha->setOpacity((1 - target) + (2 * target - 1) * progress);
            }
        },
        [button, hidden](bool) {
            if (button) {
                button->setHidden(hidden);
            }
        },
        this);
}

void ComposerUpperToolViewController::hidePropertiesView(double progress)
{
    if (!isViewLoaded()) {
        qFatal("the toolbar's view is not loaded");
    }
    if (!propertiesSlidOut_) {
        propertiesViewAnimationConstant_ = -propertiesView_->width();
        propertiesSlidOut_ = true;
    }
    propertiesOffset_ = (1 - progress) * propertiesViewAnimationConstant_;
    layOut();
}

void ComposerUpperToolViewController::showPropertiesView(double progress)
{
    if (!isViewLoaded()) {
        qFatal("the toolbar's view is not loaded");
    }
    if (propertiesSlidOut_) {
        propertiesViewAnimationConstant_ = propertiesView_->width();
        propertiesSlidOut_ = false;
    }
    propertiesOffset_ = (1 - progress) * propertiesViewAnimationConstant_;
    layOut();
}

void ComposerUpperToolViewController::viewWillAppear(bool) { layOut(); }

void ComposerUpperToolViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous)
{
    if (!isViewLoaded()) {
        return;
    }
    if (previous.appearance != traitCollection().appearance) {
        applyColors(traitCollection().appearance);
    }
    layOut();
}

bool ComposerUpperToolViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::Resize) {
        layOut();
    }
    return platform::ui::ViewController::eventFilter(watched, event);
}

void ComposerUpperToolViewController::layOut()
{
    QWidget* root = view();
    const auto layout = composerUpperToolbarLayout(root->size(), traitCollection().isCompactRegular());
    backButton_->setGeometry(layout.back.toRect());
    resetViewButton_->setGeometry(layout.resetView.toRect());
    undoView_->setGeometry(layout.undoView.toRect());
    const int undoHeight = undoView_->height();
    undoButton_->setGeometry(0, 0, 44, undoHeight);
    redoButton_->setGeometry(44, 0, 44, undoHeight);

    captureView_->setGeometry(layout.captureView.toRect());
    const int middle = captureView_->height() / 2;
    captureButton_->setGeometry(0, middle - 20, 120, 40);
    const int segmentHeight = segmentedControl_->height();
    segmentedControl_->setGeometry(captureView_->width() - 113, middle - segmentHeight / 2, 113, segmentHeight);

    const QRectF properties
        = propertiesOffset_ == 0 && !propertiesSlidOut_
        ? layout.propertiesView
        : slidPropertiesView(layout.propertiesView, root->width(), propertiesSlidOut_, propertiesOffset_);
    propertiesView_->setGeometry(properties.toRect());
    const int propertiesHeight = propertiesView_->height();
    // The toggle keeps its slot while hidden: the settings and help buttons stay where they are.
    cameraToggleButton_->setGeometry(0, 0, 44, propertiesHeight);
    settingsButton_->setGeometry(44, 0, 44, propertiesHeight);
    helpButton_->setGeometry(88, propertiesHeight / 2 - 22, 44, 44);
}

} // namespace composer_view
