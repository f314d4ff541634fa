#include "ProjectView/ProjectViewController.hpp"

#include <MetalGlobals/RenderableMTKView.hpp>

#include "CapInsetButton.hpp"
#include "ViewStyling.hpp"

#include "ProjectView/ProjectLayout.hpp"
#include "ProjectView/ProjectScreenPlacement.hpp"
#include "ProjectView/ScreenSource.hpp"

#include <AppSettings/ExportCapabilities.hpp>
#include <Camera/Camera.hpp>
#include <Common/Alert.hpp>
#include <Common/Constants.hpp>
#include <Common/ControlBuilders.hpp>
#include <Common/LocalizedString.hpp>
#include <Common/Names.hpp>
#include <Drawing/DrawingVersionManager.hpp>
#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <ThumbnailCache/ThumbnailCache.hpp>
#include <CompositionLoader/CompositionLoader.hpp>
#include <Worker/CompositionWorker.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/PersonSegmentationProvider.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/errors/ExceptionMessage.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/LongPressGestureRecognizer.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/TapGestureRecognizer.hpp>

#include <QEvent>
#include <QGuiApplication>
#include <QGraphicsOpacityEffect>
#include <QInputMethod>
#include <QLabel>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPalette>
#include <QShortcut>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace project_view {

namespace {

namespace project_keys {
inline constexpr const char* openFailure = "gallery.open-failure.message";
inline constexpr const char* saveFailure = "project.save-failure.message";
} // namespace project_keys

constexpr double translucentWhite = 0.25 * 255;
constexpr int translucentAlpha = static_cast<int>(0.4 * 255);
constexpr double backButtonWidth = 100;
constexpr QSize pointOfInterestSize { 80, 80 };
constexpr QSize lockedLabelSize { 106, 20 };

QRectF interpolated(const QRectF& from, const QRectF& to, double progress)
{
    const auto mix = [progress](double a, double b) { return a + (b - a) * progress; };
    return { mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
        mix(from.height(), to.height()) };
}

void fillWith(QWidget& view, const QColor& colour)
{
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, colour);
    view.setPalette(palette);
}

QColor translucentGrey()
{
    const int grey = static_cast<int>(translucentWhite);
    return { grey, grey, grey, translucentAlpha };
}

ProjectViewServices withCamera(ProjectViewServices services, camera::Camera* recordingCamera)
{
    if (services.camera == nullptr) {
        services.camera = recordingCamera;
    }
    return services;
}

} // namespace

ProjectViewController::ProjectViewController(const model::CompositionDocument& compositionDocument,
    record::RecordingServices recording, ProjectViewServices services)
    : _scrubberViewController(std::make_shared<ProjectScrubberViewController>())
    , _projectToolbarViewController(std::make_shared<ProjectToolbarViewController>())
    , _compositionDocument(compositionDocument)
    , services_(withCamera(std::move(services), recording.camera).resolved())
    , recording_(std::move(recording))
    , _toolbarViewController(_projectToolbarViewController)
{
    // The screen and its recordings film with one camera.
    recording_.camera = services_.camera;
    if (services_.screens == nullptr) {
        ownScreens_ = std::make_unique<ApplicationScreenSource>();
        services_.screens = ownScreens_.get();
    }
    // Required colours: the screen cannot be shown without them.
    (void)requiredNamedColor(QStringLiteral("standardPanelBackground"));
    (void)requiredNamedColor(QStringLiteral("projectExportBackground"));
    (void)requiredNamedColor(QStringLiteral("standardBackground"));
    (void)requiredNamedColor(QStringLiteral("standardButton"));
}

ProjectViewController::~ProjectViewController()
{
    if (watchedWindow_) {
        watchedWindow_->removeEventFilter(this);
    }
    loadSession_.cancel();
    if (_runner) {
        _runner->invalidate();
    }
    if (_metalView && camera().isRenderableViewAttached(_metalView)) {
        camera().detachRenderableView(_metalView);
    }
    externalDisplay_.reset();
    _disposeBag = platform::reactive::DisposeBag();
}

std::unique_ptr<QWidget> ProjectViewController::loadView()
{
    class RootView : public QWidget {
    public:
        explicit RootView(ProjectViewController& owner)
            : owner_(owner)
        {
        }

    protected:
        void resizeEvent(QResizeEvent* event) override
        {
            QWidget::resizeEvent(event);
            owner_.layOut();
            owner_.followCameraAfterResize();
        }

    private:
        ProjectViewController& owner_;
    };
    return std::make_unique<RootView>(*this);
}

void ProjectViewController::viewDidLoad()
{
    setTitle(QStringLiteral("Project"));
    buildHierarchy();
    subscribe();
    layOut();
}

void ProjectViewController::buildHierarchy()
{
    QWidget* root = view();
    fillWith(*root, requiredNamedColor(QStringLiteral("standardPanelBackground")));

    _upperToolView = new QWidget(root);
    fillWith(*_upperToolView, requiredNamedColor(QStringLiteral("standardBackground")));
    _separatorView = new QWidget(_upperToolView);
    fillWith(*_separatorView, requiredNamedColor(QStringLiteral("opaqueSeparatorColor")));
    _backButton = common::makeStandardButton(new platform::ui::Button(_upperToolView), QStringLiteral("btn_caret_back"));
    _backButton->setTitleColor(requiredNamedColor(QStringLiteral("standardButton")));
    QFont backFont = _backButton->font();
    backFont.setPixelSize(17);
    _backButton->setFont(backFont);
    // The back button names the screen it returns to.
    if (auto* navigation = navigationController()) {
        const auto& stack = navigation->viewControllers();
        for (std::size_t index = 1; index < stack.size(); ++index) {
            if (stack[index].get() == this) {
                _backButton->setText(stack[index - 1]->title());
            }
        }
    }

    _containerView = new QWidget(root);
    fillWith(*_containerView, requiredNamedColor(QStringLiteral("standardPanelBackground")));
    _canvasContainerView = new QWidget(_containerView);
    fillWith(*_canvasContainerView, Qt::black);
    _metalView = new metal_globals::RenderableMTKView(_canvasContainerView);
    _metalView->setAttribute(Qt::WA_TransparentForMouseEvents);
    _metalView->setClearColor({ 0, 0, 0, 0 });

    _playButton = new platform::ui::Button(_canvasContainerView);
    _playButton->setImage(platform::ui::namedImage(QStringLiteral("btn_play")));
    _playButton->setTintColor(Qt::white);
    _playButton->setIconSize(QSize(36, 36));
    _playButton->setStyleSheet(QStringLiteral("QPushButton { background-color: rgba(64, 64, 64, 102);"
                                              " border: 3px solid white; border-radius: 36px; padding-left: 6px; }"));

    _scrubberContainerView = new QWidget(_canvasContainerView);
    fillWith(*_scrubberContainerView, translucentGrey());
    addChild(_scrubberViewController);
    _scrubberViewController->view()->setParent(_scrubberContainerView);
    _scrubberViewController->view()->show();

    _toolbarContainerView = new QWidget(_containerView);
    fillWith(*_toolbarContainerView, requiredNamedColor(QStringLiteral("standardPanelBackground")));
    embedChild(_projectToolbarViewController, _toolbarContainerView);

    _secondaryContainerView = new QWidget(_containerView);
    _titleTextField = common::makeTextField(
        new platform::ui::TextField(_secondaryContainerView), QStringLiteral("enter a title here"), std::nullopt);
    QFont titleFont = _titleTextField->font();
    titleFont.setPixelSize(32);
    titleFont.setWeight(QFont::DemiBold);
    _titleTextField->setFont(titleFont);
    _titleTextField->setAlignment(Qt::AlignCenter);
    _titleTextField->setBorderStyle(platform::ui::TextField::BorderStyle::none);
    _titleTextField->setAutoCapitalizationEnabled(false);
    // Borderless: the title reads as text on the panel.
    QPalette titlePalette = _titleTextField->palette();
    titlePalette.setColor(QPalette::Base, Qt::transparent);
    _titleTextField->setPalette(titlePalette);
    _editButton = common::makeStandardTextButton(new platform::ui::Button(_secondaryContainerView), "Edit", 14);
    const QColor standard = requiredNamedColor(QStringLiteral("standardButton"));
    styleEditButton();

    _fullscreenButton = new CapInsetButton(_containerView);
    static_cast<CapInsetButton*>(_fullscreenButton.data())
        ->setBackgroundImage(platform::ui::namedImage(QStringLiteral("img_fullscreen_background")), 10);
    _fullscreenButton->setImage(platform::ui::namedImage(QStringLiteral("arrow.up.left.and.arrow.down.right")));
    _fullscreenButton->setTintColor(standard);
    _fullscreenButton->setIconSize(QSize(24, 24));
    _fullscreenButton->setCheckable(true);

    // The camera's focus: a frame at its point of interest and a label while it is locked.
    _pointOfInterestView = new QWidget(_canvasContainerView);
    _pointOfInterestView->setObjectName(QStringLiteral("pointOfInterest"));
    _pointOfInterestView->setAttribute(Qt::WA_TransparentForMouseEvents);
    _pointOfInterestView->setStyleSheet(
        QStringLiteral("QWidget#pointOfInterest { border: 1px solid rgb(255, 204, 0); background: transparent; }"));
    _pointOfInterestView->resize(pointOfInterestSize);
    _pointOfInterestView->setGraphicsEffect(new QGraphicsOpacityEffect(_pointOfInterestView));
    _pointOfInterestView->hide();
    _lockedLabelView = new QLabel(_canvasContainerView);
    _lockedLabelView->setAttribute(Qt::WA_TransparentForMouseEvents);
    _lockedLabelView->resize(lockedLabelSize);
    _lockedLabelView->hide();

    _tapGestureRecognizer = new platform::ui::TapGestureRecognizer(this);
    _longPressGestureRecognizer = new platform::ui::LongPressGestureRecognizer(this);
    _tapGestureRecognizer->requireToFail(_longPressGestureRecognizer);
    _tapGestureRecognizer->attach(_canvasContainerView);
    _longPressGestureRecognizer->attach(_canvasContainerView);
    _tapGestureRecognizer->setEnabled(false);
    _longPressGestureRecognizer->setEnabled(false);
    // A right click is the desktop's long press.
    _canvasContainerView->installEventFilter(this);
}

void ProjectViewController::styleEditButton()
{
    _editButton->setStyleSheet(
        QStringLiteral("QPushButton { border: 3px solid %1; border-radius: 9px; font-weight: 600; }")
            .arg(requiredNamedColor(QStringLiteral("standardButton")).name()));
}

void ProjectViewController::subscribe()
{
    const QPointer<ProjectViewController> weakSelf(this);
    _backButton->clicks().take(1).subscribe([weakSelf](platform::reactive::Unit) {
        if (weakSelf && weakSelf->navigationController()) {
            weakSelf->navigationController()->popViewController(true);
        }
    }).disposed(_disposeBag);
    _fullscreenButton->clicks().subscribe([weakSelf](platform::reactive::Unit) {
        if (weakSelf) {
            weakSelf->toggleFullscreen();
        }
    }).disposed(_disposeBag);
    _playButton->clicks().subscribe([weakSelf](platform::reactive::Unit) {
        if (weakSelf) {
            weakSelf->play();
        }
    }).disposed(_disposeBag);
    if (const auto& scrubs = _scrubberViewController->observable()) {
        scrubs->subscribe([weakSelf](const ScrubPair& pair) {
            if (weakSelf) {
                weakSelf->handleScrubberTick(pair.tick, pair.isScrolling);
                weakSelf->updateMemory(pair.tick, pair.isScrolling);
            }
        }).disposed(_disposeBag);
    }
    _editButton->clicks().subscribe([weakSelf](platform::reactive::Unit) {
        if (weakSelf) {
            weakSelf->openInEditor();
        }
    }).disposed(_disposeBag);
    _projectToolbarViewController->recordVideoButtonObservable()
        .subscribe([weakSelf](platform::reactive::Unit) {
            if (weakSelf) {
                weakSelf->record();
            }
        })
        .disposed(_disposeBag);
    _projectToolbarViewController->captureImageButtonObservable()
        .subscribe([weakSelf](platform::reactive::Unit) {
            if (weakSelf) {
                weakSelf->captureImage();
            }
        })
        .disposed(_disposeBag);
    _projectToolbarViewController->cameraPositionButtonObservable()
        .subscribe([weakSelf](platform::reactive::Unit) {
            if (weakSelf) {
                weakSelf->switchCameraPosition();
            }
        })
        .disposed(_disposeBag);
    connect(_tapGestureRecognizer, &platform::ui::GestureRecognizer::action, this,
        [this](platform::ui::GestureState state) {
            if (state == platform::ui::GestureState::ended) {
                focus(_tapGestureRecognizer->location(_canvasContainerView), true);
            }
        });
    connect(_longPressGestureRecognizer, &platform::ui::GestureRecognizer::action, this,
        [this](platform::ui::GestureState state) {
            if (state == platform::ui::GestureState::began) {
                focus(_longPressGestureRecognizer->location(_canvasContainerView), false);
            }
        });
    camera().pointOfInterest.asObservable()
        .subscribe([weakSelf](const QPointF&) {
            if (weakSelf) {
                weakSelf->updatePointOfInterestLayer();
            }
        })
        .disposed(_disposeBag);
    camera().isAutoFocusAndExposureLocked.asObservable()
        .subscribe([weakSelf](bool) {
            if (weakSelf) {
                weakSelf->updateFocusAndExposureLockedLayer();
            }
        })
        .disposed(_disposeBag);
    _titleTextField->textEdits()
        .debounce(std::chrono::milliseconds(titleQuietMilliseconds))
        .subscribe([weakSelf](const QString& text) {
            if (weakSelf) {
                weakSelf->updateTitle(text);
            }
        })
        .disposed(_disposeBag);
    // Return ends the editing of the title.
    connect(_titleTextField, &QLineEdit::returnPressed, this, [this] { _titleTextField->clearFocus(); });
    const auto goBack = [this] {
        if (!_titleTextField->hasFocus()) {
            _backButton->click();
        }
    };
    for (const QKeySequence& keys : { QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::ALT | Qt::Key_Left) }) {
        auto* back = new QShortcut(keys, view());
        back->setContext(Qt::WindowShortcut);
        connect(back, &QShortcut::activated, this, goBack);
    }
    // The on-screen keyboard, where there is one, reports its frame through the input method.
    // The signal also comes when only the field moved; only a change of the keyboard itself counts.
    connect(QGuiApplication::inputMethod(), &QInputMethod::keyboardRectangleChanged, this, [this] {
        const QRectF keyboard = QGuiApplication::inputMethod()->keyboardRectangle();
        if (keyboard != reportedKeyboard_) {
            reportedKeyboard_ = keyboard;
            adjustForKeyboard(keyboard);
        }
    });
    // Space plays and pauses; the arrows turn PDF pages while playing or recording.
    auto* playPause = new QShortcut(QKeySequence(Qt::Key_Space), view());
    playPause->setContext(Qt::WindowShortcut);
    connect(playPause, &QShortcut::activated, this, [this] {
        if (_titleTextField->hasFocus()) {
            return;
        }
        if (_runner) {
            pause();
        } else if (_playButton->isVisible()) {
            play();
        }
    });
    for (const bool forward : { true, false }) {
        auto* arrow = new QShortcut(QKeySequence(forward ? Qt::Key_Right : Qt::Key_Left), view());
        arrow->setContext(Qt::WindowShortcut);
        connect(arrow, &QShortcut::activated, this, [this, forward] {
            if (!_titleTextField->hasFocus()) {
                forward ? handleRightArrowKey() : handleLeftArrowKey();
            }
        });
    }
    auto* edit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), view());
    edit->setContext(Qt::WindowShortcut);
    connect(edit, &QShortcut::activated, this, [this] { openInEditor(); });
    auto* fullscreen = new QShortcut(QKeySequence(Qt::Key_F), view());
    fullscreen->setContext(Qt::WindowShortcut);
    connect(fullscreen, &QShortcut::activated, this, [this] {
        if (!_titleTextField->hasFocus()) {
            toggleFullscreen();
        }
    });
    auto* leaveFullscreen = new QShortcut(QKeySequence(Qt::Key_Escape), view());
    leaveFullscreen->setContext(Qt::WindowShortcut);
    connect(leaveFullscreen, &QShortcut::activated, this, [this] {
        if (isExpanded_ && !_titleTextField->hasFocus()) {
            toggleFullscreen();
        }
    });
}

bool ProjectViewController::isVerticallyCompact() const
{
    return traitCollection().verticalSizeClass == platform::ui::SizeClass::compact;
}

void ProjectViewController::layOut()
{
    if (!isViewLoaded()) {
        return;
    }
    const QRect bounds = view()->rect();
    const bool compact = isVerticallyCompact();
    // While the layout animates, the bar slides up out of sight and the parts move between their two places.
    const double barHeight = compact ? compactUpperToolHeight : regularUpperToolHeight;
    const int upperHeight = static_cast<int>(std::lround(barHeight));
    const int upperTop = static_cast<int>(std::lround(-barHeight * expansion_));
    _upperToolView->setGeometry(0, upperTop, bounds.width(), upperHeight);
    _upperToolView->setVisible(expansion_ < 1);
    _backButton->setGeometry(0, 0, static_cast<int>(backButtonWidth), upperHeight);
    _separatorView->setGeometry(0, upperHeight - 1, bounds.width(), 1);
    const int containerTop = upperTop + upperHeight;
    _containerView->setGeometry(0, containerTop + containerOffset_, bounds.width(), bounds.height() - containerTop);

    const QSizeF containerSize(_containerView->size());
    const QSizeF canvasSize = _compositionDocument.composition.canvasFrame.size();
    const auto collapsed
        = projectContainerFrames(containerSize, canvasSize, projectLayoutConstants(compact, false), compact);
    const auto expanded
        = projectContainerFrames(containerSize, canvasSize, projectLayoutConstants(compact, true), compact);
    auto frames = collapsed;
    for (auto member : { &ProjectContainerFrames::leadingSpacer, &ProjectContainerFrames::canvas,
             &ProjectContainerFrames::toolbar, &ProjectContainerFrames::secondary,
             &ProjectContainerFrames::fullscreenButton, &ProjectContainerFrames::playButton,
             &ProjectContainerFrames::scrubber }) {
        frames.*member = interpolated(collapsed.*member, expanded.*member, expansion_);
    }
    _canvasContainerView->setGeometry(frames.canvas.toRect());
    _metalView->setGeometry(_canvasContainerView->rect());
    _playButton->setGeometry(frames.playButton.toRect());
    _scrubberContainerView->setGeometry(frames.scrubber.toRect());
    _scrubberViewController->view()->setGeometry(_scrubberContainerView->rect());
    _toolbarContainerView->setGeometry(frames.toolbar.toRect());
    if (_toolbarViewController->isViewLoaded() && _toolbarViewController->view()->parentWidget() == _toolbarContainerView
        && !platform::ui::Animator::runningCount()) {
        _toolbarViewController->view()->setGeometry(_toolbarContainerView->rect());
    }
    if (_canvasViewController && _canvasViewController->isViewLoaded()) {
        _canvasViewController->view()->setGeometry(_canvasContainerView->rect());
    }
    _secondaryContainerView->setGeometry(frames.secondary.toRect());
    _secondaryContainerView->setVisible(expansion_ < 1);
    if (expansion_ > 0 && expansion_ < 1) {
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(_secondaryContainerView->graphicsEffect());
        if (fade == nullptr) {
            fade = new QGraphicsOpacityEffect(_secondaryContainerView);
            _secondaryContainerView->setGraphicsEffect(fade);
        }
        fade->setOpacity(1 - expansion_);
    } else {
        _secondaryContainerView->setGraphicsEffect(nullptr);
    }
    _titleTextField->setGeometry(frames.titleField.toRect());
    _editButton->setGeometry(frames.editButton.toRect());
    _fullscreenButton->setGeometry(frames.fullscreenButton.toRect());
    _fullscreenButton->raise();
    setNeedsUpdateTransforms();
}

void ProjectViewController::adjustForKeyboard(const QRectF& keyboardFrame)
{
    if (!isViewLoaded() || view()->window() == nullptr) {
        return;
    }
    // The field's place without the current shift.
    const QRect field(_titleTextField->mapTo(view()->window(), QPoint(0, -containerOffset_)), _titleTextField->size());
    const double offset = keyboardFrame.isEmpty()
        ? 0
        : keyboardAvoidanceOffset(field.bottom() + 1, keyboardFrame.top());
    const int shift = static_cast<int>(std::lround(offset));
    if (shift == containerOffset_) {
        return;
    }
    containerOffset_ = shift;
    layOut();
}

void ProjectViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous)
{
    platform::ui::ViewController::traitCollectionDidChange(previous);
    // Portrait-like and landscape-like windows place the title area differently.
    layOut();
    updateCanvasBackground();
    if (isViewLoaded() && previous.appearance != traitCollection().appearance) {
        styleEditButton();
    }
}

void ProjectViewController::viewWillAppear(bool animated)
{
    platform::ui::ViewController::viewWillAppear(animated);
    const auto& composition = _compositionDocument.composition;
    _projectToolbarViewController->update(worker::containsCameraElement(composition),
        _compositionDocument.captureType == model::CaptureType::gif,
        _compositionDocument.captureType == model::CaptureType::image);
    layOut();
    updateCanvasBackground();
    if (hasAppeared_) {
        if (externalDisplay_) {
            externalDisplay_->updateVisibility();
        }
        applyLoadedComposition();
        return;
    }
    hasAppeared_ = true;
    loadComposition();
    // The display goes before this screen does.
    externalDisplay_ = std::make_unique<ProjectExternalDisplay>(
        *services_.screens, *_metalView, [this] { return _compositionDocument; },
        [this] {
            const auto* navigation = navigationController();
            return navigation != nullptr
                && dynamic_cast<const ProjectViewController*>(navigation->topViewController()) != nullptr;
        });
    externalDisplay_->connectAtFirstAppearance();
}

void ProjectViewController::viewDidAppear(bool animated)
{
    platform::ui::ViewController::viewDidAppear(animated);
    // The keys act on the screen, not on the title, until the user clicks into the title.
    view()->setFocusPolicy(Qt::StrongFocus);
    view()->setFocus(Qt::OtherFocusReason);
    watchWindow();
    scheduleScrubberFade();
    services_.dockFloatingPlayer(_containerView);
}

void ProjectViewController::viewWillDisappear(bool animated)
{
    platform::ui::ViewController::viewWillDisappear(animated);
    _isCameraUsed = false;
    _tapGestureRecognizer->setEnabled(false);
    _longPressGestureRecognizer->setEnabled(false);
    if (_runner) {
        _runner->stop();
    }
    if (camera().isRenderableViewAttached(_metalView)) {
        camera().detachRenderableView(_metalView);
    }
    services_.dockFloatingPlayer(nullptr);
    if (isLeaving()) {
        leave();
    }
}

void ProjectViewController::viewDidDisappear(bool animated)
{
    platform::ui::ViewController::viewDidDisappear(animated);
    // The external window shows only while this screen is on top.
    if (externalDisplay_) {
        externalDisplay_->updateVisibility();
    }
}

void ProjectViewController::leave()
{
    camera().stopRunning();
    loadSession_.cancel();
    if (!_compositionDocument.isTutorial) {
        if (save()) {
            try {
                if (const auto gallery = services_.galleryDocument(_compositionDocument)) {
                    services_.notificationCenter->post(common::NotificationName::elementDocumentEdited, nullptr,
                        { { QString::fromLatin1(common::NotificationName::galleryDocument.rawValue()),
                            QVariant::fromValue(*gallery) } });
                }
            } catch (const std::exception& error) {
                std::fprintf(stderr, "%s\n", error.what());
            }
        }
    }
    // The project's pictures and buffers are no longer needed by anyone.
    drawing::DrawingVersionManager::shared().reset();
    metal_globals::ImageCacheManager::shared().flushTextureCache();
    thumbnail_cache::ThumbnailCache::shared().clear();
    metal_globals::MetalGlobals::shared().purgeUniformsBufferCaches();
}

bool ProjectViewController::save()
{
    const QString text = _titleTextField != nullptr ? _titleTextField->text() : QString();
    _compositionDocument.title = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    try {
        services_.saveDocument(_compositionDocument);
        return true;
    } catch (...) {
        // Leaving: the alert goes over whatever the window shows next.
        QWidget* over = isLeaving() && view()->window() != nullptr ? view()->window() : view();
        showFailure(common::failureAlert(project_keys::saveFailure, QStringLiteral("Saving the project failed"),
                        std::current_exception()),
            over);
        return false;
    }
}

void ProjectViewController::updateTitle(const std::optional<QString>& text)
{
    const std::optional<QString> title
        = text && !text->isEmpty() ? text : std::nullopt;
    if (title == _compositionDocument.title) {
        return;
    }
    _compositionDocument.title = title;
    save();
}

void ProjectViewController::openInEditor()
{
    save();
    if (const auto navigation = appNavigationManager.lock()) {
        navigation->openComposer(_compositionDocument);
    }
}

void ProjectViewController::updateUserActivityState(QVariantMap& userInfo) const
{
    if (const auto uri = persistent_store::PersistentStore::uriRepresentation(_compositionDocument.persistentStoreId())) {
        userInfo.insert(QString(common::StateRestorationKey::compositionDocumentURI), QUrl(*uri));
    }
}

void ProjectViewController::setElementDocument(const std::shared_ptr<model::ElementDocument>& document)
{
    using Value = model::ElementDocumentValue<model::CompositionDocument>;
    if (const auto* composition = dynamic_cast<const Value*>(document.get())) {
        _compositionDocument = composition->document();
    }
}

void ProjectViewController::watchWindow()
{
    QWidget* window = view()->window();
    if (window == watchedWindow_) {
        return;
    }
    if (watchedWindow_) {
        watchedWindow_->removeEventFilter(this);
    }
    watchedWindow_ = window;
    window->installEventFilter(this);
}

bool ProjectViewController::eventFilter(QObject* watched, QEvent* event)
{
    // A desktop has no background: a minimised or hidden window stands for it.
    if (watched == watchedWindow_) {
        const bool hidden = watchedWindow_->isMinimized() || !watchedWindow_->isVisible();
        const bool relevant = event->type() == QEvent::WindowStateChange || event->type() == QEvent::Hide
            || event->type() == QEvent::Show;
        if (relevant && hidden != isInBackground_) {
            isInBackground_ = hidden;
            if (hidden) {
                unloadForBackground();
            } else {
                reloadForForeground();
            }
        }
    }
    if (watched == _canvasContainerView && event->type() == QEvent::MouseButtonPress && _isCameraUsed) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            focus(press->position(), false);
            return true;
        }
    }
    return platform::ui::ViewController::eventFilter(watched, event);
}

bool ProjectViewController::isTopScreen() const
{
    const auto* navigation = navigationController();
    return navigation != nullptr && navigation->topViewController() == this;
}

void ProjectViewController::unloadForBackground()
{
    if (!isTopScreen()) {
        return;
    }
    // Nothing may draw the camera into a window nobody sees, whichever of the window's events comes first.
    if (camera().isRenderableViewAttached(_metalView)) {
        camera().detachRenderableView(_metalView);
    }
    _memoryManager->unloadAll();
}

void ProjectViewController::reloadForForeground()
{
    if (isTopScreen()) {
        loadComposition();
    }
}

bool ProjectViewController::isLeaving() const
{
    auto* navigation = navigationController();
    if (navigation == nullptr) {
        return true;
    }
    const auto& stack = navigation->viewControllers();
    return std::none_of(stack.begin(), stack.end(), [this](const auto& controller) { return controller.get() == this; });
}

void ProjectViewController::loadComposition()
{
    const QPointer<ProjectViewController> weakSelf(this);
    const model::CompositionDocument document = _compositionDocument;
    loadSession_.start(
        [weakSelf, document, load = services_.load](std::shared_ptr<common::Canceler> canceler) {
            if (!weakSelf) {
                return platform::async::Promise<void>::rejected(
                    composition_loader::CacheImagesException(composition_loader::CacheImagesError::loadCanceled));
            }
            return load(document, *weakSelf->_containerView, std::move(canceler));
        },
        [weakSelf] {
            if (weakSelf) {
                weakSelf->applyLoadedComposition();
            }
        },
        [weakSelf](std::exception_ptr error) {
            if (weakSelf) {
                weakSelf->showLoadFailure(error);
            }
        });
}

void ProjectViewController::showLoadFailure(std::exception_ptr error)
{
    // Nothing to play: say so, then go back to the gallery.
    const QPointer<ProjectViewController> weakSelf(this);
    showFailure(common::failureAlert(project_keys::openFailure, QStringLiteral("Loading the project failed"), error,
                    [weakSelf](QAbstractButton*) {
                        if (weakSelf && weakSelf->navigationController()) {
                            weakSelf->navigationController()->popViewController(true);
                        }
                    }),
        view());
}

void ProjectViewController::showFailure(std::unique_ptr<QMessageBox> alert, QWidget* over)
{
    alert->setParent(over, Qt::Dialog);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert.release()->open();
}

void ProjectViewController::applyLoadedComposition()
{
    const auto& composition = _compositionDocument.composition;
    const std::int64_t playhead = loadedPlayheadTick(composition.duration, _compositionDocument.playheadTick);
    _compositionDocument.playheadTick = playhead;
    _scrubberViewController->scrubberCollectionViewController()->setDuration(composition.duration);
    _scrubberViewController->setTick(static_cast<double>(playhead));
    _titleTextField->setText(_compositionDocument.title.value_or(QString()));
    _memoryManager->setComposition(composition);
    const QPointer<ProjectViewController> weakSelf(this);
    _memoryManager->prepare(static_cast<double>(playhead))
        .then([weakSelf](const std::vector<model::LoadResult>&) {
            if (weakSelf) {
                weakSelf->didPrepareComposition();
            }
        })
        .catchError([](std::exception_ptr) {});
}

void ProjectViewController::didPrepareComposition()
{
    updateCameraUsage();
    for (const auto& layer : _compositionDocument.composition.composedElements) {
        if (auto* provider = dynamic_cast<worker::PersonSegmentationProvider*>(layer.worker.get())) {
            provider->setPersonSegmentationEnabled(layer.isPersonSegmentationEnabled);
        }
    }
    _tapGestureRecognizer->setEnabled(_isCameraUsed);
    _longPressGestureRecognizer->setEnabled(_isCameraUsed);
    renderFrame(0, false);
}

void ProjectViewController::renderFrame(double seekTolerance, bool skipSeek)
{
    if (_needsUpdateTransforms) {
        updateTransforms();
    }
    if (skipSeek) {
        drawFrameAtPlayhead();
        return;
    }
    const auto tick = static_cast<double>(_compositionDocument.playheadTick);
    if (seekTolerance == 0) {
        const QPointer<ProjectViewController> weakSelf(this);
        worker::CompositionWorker(_compositionDocument.composition)
            .seekAsync(tick, 0)
            .then([weakSelf] {
                if (weakSelf) {
                    weakSelf->drawFrameAtPlayhead();
                }
            })
            .catchError([](std::exception_ptr error) { std::fprintf(stderr, "%s\n", platform::errors::messageOrUnknown(error).c_str()); });
        return;
    }
    worker::CompositionWorker(_compositionDocument.composition).seek(tick, seekTolerance);
    drawFrameAtPlayhead();
}

void ProjectViewController::drawFrameAtPlayhead()
{
    worker::FrameRequest request;
    request.parentTransform = transforms_.canvasToViewToRenderer;
    _metalView->renderer = worker::makeCompositionRenderer(
        _compositionDocument.composition, request, static_cast<double>(_compositionDocument.playheadTick));
    // With a camera its next frame draws the canvas.
    if (!_isCameraUsed) {
        _metalView->draw();
    }
}

void ProjectViewController::updateTransforms()
{
    _needsUpdateTransforms = false;
    transforms_ = projectCanvasTransforms(
        QSizeF(_metalView->size()), _compositionDocument.composition.canvasFrame.size(), _isMirrored);
}

void ProjectViewController::setNeedsUpdateTransforms()
{
    if (_needsUpdateTransforms) {
        return;
    }
    _needsUpdateTransforms = true;
    const QPointer<ProjectViewController> weakSelf(this);
    platform::async::MainQueue::async([weakSelf] {
        if (weakSelf) {
            weakSelf->renderFrame(0, true);
        }
    });
}

void ProjectViewController::handleScrubberTick(double tick, bool isScrolling)
{
    _compositionDocument.playheadTick = static_cast<std::int64_t>(tick);
    renderFrame(isScrolling ? scrubbingSeekTolerance : 0, false);
    _hideScrubberUUID.reset();
    if (!isScrolling) {
        scheduleScrubberFade();
    } else if (scrubberOpacity_ < 1) {
        setScrubberOpacity(1);
    }
}

void ProjectViewController::updateMemory(double tick, bool isScrolling)
{
    const auto whole = static_cast<std::int64_t>(tick);
    if (isScrolling) {
        _memoryManager->scrub(static_cast<double>(whole));
        return;
    }
    const QPointer<ProjectViewController> weakSelf(this);
    _memoryManager->prepare(static_cast<double>(whole))
        .then([weakSelf](const std::vector<model::LoadResult>&) {
            if (weakSelf) {
                weakSelf->renderFrame(0, true);
            }
        })
        .catchError([](std::exception_ptr error) { std::fprintf(stderr, "%s\n", platform::errors::messageOrUnknown(error).c_str()); });
}

void ProjectViewController::scheduleScrubberFade()
{
    const QUuid token = QUuid::createUuid();
    _hideScrubberUUID = token;
    const QPointer<ProjectViewController> weakSelf(this);
    platform::async::MainQueue::asyncAfter(std::chrono::milliseconds(scrubberFadeDelayMilliseconds), [weakSelf, token] {
        if (weakSelf && weakSelf->_hideScrubberUUID == token) {
            weakSelf->_hideScrubberUUID.reset();
            weakSelf->setScrubberOpacity(fadedScrubberOpacity);
        }
    });
}

void ProjectViewController::setScrubberOpacity(double opacity)
{
    scrubberOpacity_ = opacity;
    QColor band = translucentGrey();
    band.setAlphaF(band.alphaF() * opacity);
    fillWith(*_scrubberContainerView, band);
    _scrubberViewController->view()->setWindowOpacity(opacity);
}

void ProjectViewController::updateCanvasBackground()
{
    if (!isViewLoaded()) {
        return;
    }
    // The canvas clears to transparent, so the pattern shows where a transparent export would be see-through.
    const bool dark = traitCollection().appearance == platform::ui::Appearance::dark;
    const QBrush background = app_settings::exportSupportsTransparency(_compositionDocument)
        ? (dark ? common::Constants::darkGreyCheckerboardColor() : common::Constants::lightCheckerboardColor())
        : QBrush(Qt::black);
    _canvasContainerView->setAutoFillBackground(true);
    QPalette palette = _canvasContainerView->palette();
    palette.setBrush(QPalette::Window, background);
    _canvasContainerView->setPalette(palette);
}

metal_globals::RenderableMTKView* ProjectViewController::metalView() const
{
    return _metalView;
}

} // namespace project_view
