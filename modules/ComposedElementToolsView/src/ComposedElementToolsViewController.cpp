#include <ComposedElementToolsView/ComposedElementToolsViewController.hpp>

#include "PersonMaskingWarning.hpp"
#include "ui_ComposedElementToolsAdvanced.h"
#include "ui_ComposedElementToolsSimple.h"

#include <AppSettings/AppSettings.hpp>
#include <Common/Alert.hpp>
#include <Camera/Camera.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <PersistentStore/StoredElementCopies.hpp>
#include <PersonSegmentation/SequenceRequestHandler.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <ComposerViewModel/SliderStateActions.hpp>
#include <Worker/DocumentEdits.hpp>
#include <Worker/LayerGeometry.hpp>
#include <Worker/LayerSplit.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/media/HostClock.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/Pasteboard.hpp>
#include <platform/ui/SafeArea.hpp>
#include <platform/ui/SwipeGestureRecognizer.hpp>

#include <QBoxLayout>
#include <QEvent>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace composed_element_tools_view {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using composer_view_model::ComposerStateMutation;
using platform::reactive::Unit;

namespace layer_panel_keys {
inline constexpr const char* pasteNotAnswered = "editor.paste-not-answered.message";
} // namespace layer_panel_keys

namespace {

void printError(const std::exception& error)
{
    std::fprintf(stderr, "%s\n", error.what());
}

ComposerState stateWith(model::CompositionDocument document, ComposerStateMutation mutation)
{
    return ComposerState { std::move(document), mutation, {}, {} };
}

// The paste of what a read of the pasteboard gave.
ComposerStateAction pasteAction(
    const std::shared_ptr<ComposedElementPasteboard>& pasteboard, platform::ui::MemoryPasteboard contents, bool simple)
{
    return ComposerStateAction {
        [pasteboard, simple, contents = std::make_shared<const platform::ui::MemoryPasteboard>(std::move(contents))](
            const ComposerState& state) -> std::optional<ComposerState> {
            if (state.document.isLocked) {
                return std::nullopt;
            }
            try {
                return stateWith(pasteboard->paste(*contents, state.document, simple), ComposerStateMutation::addAsset);
            } catch (const std::exception& error) {
                printError(error);
                return std::nullopt;
            }
        }
    };
}

// A paste's read of the pasteboard, open until what it read has come or the paste is dropped.
struct PendingPaste {
    std::unique_ptr<platform::ui::PasteboardRead> read;
    bool answered = false;
};

// The paste of what the pasteboard holds once it has come; `tellNotAnswered` runs when it has not come within
// pasteAnswerWait, and the read is given up. Ending the subscription drops the read.
platform::reactive::Observable<ComposerStateAction> pasteOnceRead(
    const std::shared_ptr<ComposedElementPasteboard>& pasteboard, bool simple,
    const std::function<void(std::chrono::milliseconds, std::function<void()>)>& after,
    const std::function<void()>& tellNotAnswered)
{
    return platform::reactive::Observable<ComposerStateAction>::create(
        [pasteboard, simple, after, tellNotAnswered](platform::reactive::Observer<ComposerStateAction> observer) {
            auto pending = std::make_shared<PendingPaste>();
            const auto arrived = [kept = std::weak_ptr<PendingPaste>(pending), observer, pasteboard, simple](
                                     platform::ui::MemoryPasteboard contents) mutable {
                if (const auto live = kept.lock()) {
                    live->answered = true;
                    observer.onNext(pasteAction(pasteboard, std::move(contents), simple));
                    observer.onCompleted();
                }
            };
            pending->read = pasteboard->readPasteboard(arrived);
            if (!pending->answered && after) {
                after(ComposedElementToolsViewController::pasteAnswerWait, [pending, tellNotAnswered] {
                    // Unless it came meanwhile or the paste was dropped.
                    if (!pending->answered && pending->read) {
                        pending->read.reset();
                        tellNotAnswered();
                    }
                });
            }
            return platform::reactive::Disposable::create([pending] { pending->read.reset(); });
        });
}

template <typename Ui> ComposedElementToolsViewController::Outlets outletsOf(const Ui& ui)
{
    return { ui._editCutButton, ui._editCopyButton, ui._editPasteButton, ui._editDeleteButton, ui._editTrimButton,
        ui._editSplitButton, ui._editCutLabel, ui._editCopyLabel, ui._editPasteLabel, ui._editDeleteLabel,
        ui._editTrimLabel, ui._editSplitLabel, ui._audioLevelGroupLabel, ui._audioLevelLabel, ui._audioLevelSlider,
        ui._audioLevelView, ui._personMaskingGroupLabel, ui._personMaskingSwitch, ui._personMaskingView };
}

bool isVideoLayer(const std::optional<model::ComposedElement>& layer)
{
    return layer && layer->element.isVideoElement();
}

} // namespace

LayerPanelEnvironment LayerPanelEnvironment::standard()
{
    // One per panel, so that a split computed again stores its copy only once.
    auto splitStore = std::make_shared<worker::MainQueueSplitElementStore>([](const model::ComposedElement& layer) {
        return persistent_store::storedSplitCopy(persistent_store::PersistentStore::shared(), layer);
    });
    return LayerPanelEnvironment {
        std::make_shared<ComposedElementPasteboard>(LayerPasteboardServices::standard()),
        [] { return person_segmentation::isPersonSegmentationAvailable(); },
        [] { return app_settings::AppSettings::shared().isPersonMaskingForVideoEnabled(); },
        [] { return camera::Camera::shared().isPersonSegmentationEnabled(); },
        [](bool enabled) { camera::Camera::shared().setPersonSegmentationEnabled(enabled); },
        [] { return platform::media::hostTimeNow(); },
        [](double since) { return camera::Camera::shared().measuredFrameRate(since); },
        [](std::chrono::milliseconds delay, std::function<void()> work) {
            platform::async::MainQueue::asyncAfter(delay, std::move(work));
        },
        [splitStore, dispatch = worker::WorkerDispatch::shared()](const model::CompositionDocument& document) {
            return worker::splittingSelectedComposedElement(document, *dispatch, *splitStore);
        },
        [](const model::CompositionDocument& document) {
            persistent_store::PersistentStore::shared().updateCompositionDocument(document);
        },
    };
}

ComposedElementToolsViewController::ComposedElementToolsViewController(
    bool isSimpleUIStyle, LayerPanelEnvironment environment)
    : isSimpleUIStyle_(isSimpleUIStyle)
    , environment_(std::move(environment))
{
}

ComposedElementToolsViewController::~ComposedElementToolsViewController()
{
    if (viewModelSubscription_) {
        viewModelSubscription_->dispose();
    }
    if (touchReportingView_) {
        touchReportingView_->deleteLater();
    }
    if (warning_) {
        warning_->deleteLater();
    }
}

const ComposedElementToolsViewController::Outlets& ComposedElementToolsViewController::outlets()
{
    view();
    return outlets_;
}

bool ComposedElementToolsViewController::isPersonMaskingOffered() const
{
    return environment_.isSegmentationSupported && environment_.isSegmentationSupported()
        && environment_.isPersonMaskingForVideoEnabled && environment_.isPersonMaskingForVideoEnabled();
}

void ComposedElementToolsViewController::applyColors(platform::ui::Appearance appearance)
{
    const QColor background = platform::ui::namedColor(QStringLiteral("standardPanelBackground"), appearance)
                                  .value_or(QColor(249, 249, 249));
    const QColor tint
        = platform::ui::namedColor(QStringLiteral("standardButton"), appearance).value_or(QColor(0, 122, 255));
    view()->setStyleSheet(QStringLiteral("#composedElementTools { background: %1; border-radius: %2px; }")
                              .arg(background.name(QColor::HexArgb))
                              .arg(isSimpleUIStyle_ ? 0 : 8));
    for (platform::ui::Button* button : { outlets_.editCutButton, outlets_.editCopyButton, outlets_.editPasteButton,
             outlets_.editDeleteButton, outlets_.editTrimButton, outlets_.editSplitButton }) {
        button->setTintColor(tint);
    }
}

void ComposedElementToolsViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous)
{
    if (isViewLoaded() && previous.appearance != traitCollection().appearance) {
        applyColors(traitCollection().appearance);
    }
}

void ComposedElementToolsViewController::viewDidLoad()
{
    QWidget* root = view();
    if (isSimpleUIStyle_) {
        Ui_ComposedElementToolsSimple ui;
        ui.setupUi(root);
        outlets_ = outletsOf(ui);
    } else {
        Ui_ComposedElementToolsAdvanced ui;
        ui.setupUi(root);
        outlets_ = outletsOf(ui);
    }
    root->setObjectName(QStringLiteral("composedElementTools"));
    root->setAttribute(Qt::WA_StyledBackground);
    const std::pair<platform::ui::Button*, const char*> images[] = { { outlets_.editCutButton, "btn_edit_cut" },
        { outlets_.editCopyButton, "btn_edit_copy" }, { outlets_.editPasteButton, "btn_edit_paste" },
        { outlets_.editDeleteButton, "btn_edit_delete" }, { outlets_.editTrimButton, "btn_edit_trim" },
        { outlets_.editSplitButton, "btn_edit_split" } };
    for (const auto& [button, name] : images) {
        button->setImage(platform::ui::namedImage(QString::fromLatin1(name)));
    }
    applyColors(platform::ui::currentAppearance());
    root->setFocusPolicy(Qt::ClickFocus);
    root->installEventFilter(this);
    outlets_.audioLevelSlider->setMinimumValue(0);
    outlets_.audioLevelSlider->setMaximumValue(1);

    if (!isSimpleUIStyle_) {
        root->setFixedSize(advancedWidth, advancedHeight);
        auto* swipe = new platform::ui::SwipeGestureRecognizer(root);
        swipe->setDirection(platform::ui::SwipeGestureRecognizer::down);
        swipe->attach(root);
        QObject::connect(swipe, &platform::ui::GestureRecognizer::action, root,
            [weak = weak_from_this(), this](platform::ui::GestureState state) {
                if (!weak.expired() && state == platform::ui::GestureState::ended) {
                    hideAndReport();
                }
            });
    }
    outlets_.editCopyButton->clicks()
        .subscribe([weak = weak_from_this(), this](Unit) {
            if (!weak.expired()) {
                copy();
            }
        })
        .disposed(disposeBag_);
    buildStateObservables();
    if (!isPersonMaskingOffered()) {
        outlets_.personMaskingView->hide();
    }
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, root,
        [weak = weak_from_this(), this](Qt::ApplicationState state) {
            if (weak.expired() || state != Qt::ApplicationActive) {
                return;
            }
            if (const auto model = viewModel_.lock()) {
                refreshControls(model->document());
            }
        });
}

const std::vector<composer_view_model::ComposerViewModel::ActionStream>&
ComposedElementToolsViewController::stateObservables()
{
    view();
    return stateObservables_;
}

ComposerStateAction ComposedElementToolsViewController::deleteAction() const
{
    const bool simple = isSimpleUIStyle_;
    return ComposerStateAction { [simple](const ComposerState& state) -> std::optional<ComposerState> {
        const model::CompositionDocument& document = state.document;
        if (!document.selectedComposedElement || document.isLocked) {
            return std::nullopt;
        }
        auto next = simple ? worker::removingSelectedComposedElement(document)
                           : worker::deletingSelectedComposedElement(document);
        if (!next) {
            return std::nullopt;
        }
        return stateWith(std::move(*next), ComposerStateMutation::deleteSelectedElement);
    } };
}

void ComposedElementToolsViewController::buildStateObservables()
{
    using Stream = composer_view_model::ComposerViewModel::ActionStream;
    const std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    const auto split = environment_.split;
    const auto save = environment_.save;

    Stream cut = outlets_.editCutButton->clicks().map([weak, this](Unit) {
        if (weak.expired() || !copySelection(outlets_.editCutButton)) {
            return composer_view_model::noChange();
        }
        return deleteAction();
    });
    Stream paste = outlets_.editPasteButton->clicks().flatMapLatest([weak, this](Unit) {
        return weak.expired() ? platform::reactive::Observable<Action>::empty() : pasteActions();
    });
    Stream remove = outlets_.editDeleteButton->clicks().map([weak, this](Unit) {
        return weak.expired() ? composer_view_model::noChange() : deleteAction();
    });
    Stream trim = outlets_.editTrimButton->clicks().map([](Unit) {
        return ComposerStateAction { [](const ComposerState& state) -> std::optional<ComposerState> {
            if (state.document.isLocked) {
                return std::nullopt;
            }
            auto next = worker::trimmingSelectedComposedElement(state.document);
            return next ? std::optional(stateWith(std::move(*next), ComposerStateMutation::composedElementSplit))
                        : std::nullopt;
        } };
    });
    Stream splitting = outlets_.editSplitButton->clicks().map([split, save](Unit) {
        return ComposerStateAction { [split, save](const ComposerState& state) -> std::optional<ComposerState> {
            if (state.document.isLocked || !split) {
                return std::nullopt;
            }
            auto next = split(state.document);
            if (!next) {
                return std::nullopt;
            }
            try {
                if (save) {
                    save(*next);
                }
            } catch (const std::exception& error) {
                printError(error);
                return std::nullopt;
            }
            return stateWith(std::move(*next), ComposerStateMutation::composedElementSplit);
        } };
    });
    const ComposerStateAction began { [](const ComposerState& state) -> std::optional<ComposerState> {
        if (state.document.isLocked) {
            return std::nullopt;
        }
        return ComposerState {
            state.document, ComposerStateMutation::provisional, composer_view_model::scratchMarker(), {}
        };
    } };
    const ComposerStateAction ended { [](const ComposerState& state) -> std::optional<ComposerState> {
        if (state.document.isLocked) {
            return std::nullopt;
        }
        return ComposerState { state.document, state.lastMutation, {}, {} };
    } };
    Stream audio = composer_view_model::sliderStateActions<model::CompositionDocument, ComposerStateMutation>(
        outlets_.audioLevelSlider, began,
        [](float value) {
            return ComposerStateAction { [value](const ComposerState& state) -> std::optional<ComposerState> {
                const auto& selected = state.document.selectedComposedElement;
                if (!selected || selected->audioLevel == value || state.document.isLocked) {
                    return std::nullopt;
                }
                auto next = worker::settingSelectedAudioLevel(state.document, value);
                if (!next) {
                    return std::nullopt;
                }
                return ComposerState {
                    std::move(*next), ComposerStateMutation::composedElementPropertyModified, state.scratchState, {}
                };
            } };
        },
        ended);
    stateObservables_ = { cut, paste, remove, trim, splitting, audio };
    if (isPersonMaskingOffered()) {
        stateObservables_.push_back(outlets_.personMaskingSwitch->toggles().map([](bool on) {
            return ComposerStateAction { [on](const ComposerState& state) -> std::optional<ComposerState> {
                const auto& selected = state.document.selectedComposedElement;
                if (!selected || state.document.isLocked) {
                    return std::nullopt;
                }
                model::ComposedElement layer = *selected;
                layer.isPersonSegmentationEnabled = on;
                auto next = worker::replacingSelectedComposedElement(state.document, layer);
                return next ? std::optional(stateWith(
                                  std::move(*next), ComposerStateMutation::composedElementIsPersonSegmentationEnabled))
                            : std::nullopt;
            } };
        }));
    }
}

void ComposedElementToolsViewController::setViewModel(
    const std::shared_ptr<composer_view_model::ComposerViewModel>& viewModel)
{
    viewModel_ = viewModel;
    if (viewModelSubscription_) {
        viewModelSubscription_->dispose();
        viewModelSubscription_.reset();
    }
    if (!viewModel) {
        return;
    }
    view();
    auto checkTime = std::make_shared<double>(0);
    viewModelSubscription_ = viewModel->stateObservable().subscribe(
        [weak = weak_from_this(), this, checkTime](const ComposerState& state) {
            if (!weak.expired()) {
                handleState(state, checkTime);
            }
        });
}

void ComposedElementToolsViewController::handleState(const State& state, const std::shared_ptr<double>& checkTime)
{
    switch (state.lastMutation) {
    case ComposerStateMutation::editorReady:
    case ComposerStateMutation::undo:
    case ComposerStateMutation::addAsset:
    case ComposerStateMutation::composedElementPropertyModified:
    case ComposerStateMutation::composedElementSelected:
    case ComposerStateMutation::deleteSelectedElement:
    case ComposerStateMutation::timelineScrolled:
        refreshControls(state.document);
        break;
    case ComposerStateMutation::composedElementMoved:
    case ComposerStateMutation::composedElementTrimmed:
        if (isVisible_) {
            hideAndReport();
        }
        break;
    case ComposerStateMutation::composedElementIsPersonSegmentationEnabled:
        handlePersonMasking(state.document, checkTime);
        break;
    default:
        break;
    }
}

void ComposedElementToolsViewController::handlePersonMasking(
    const model::CompositionDocument& document, const std::shared_ptr<double>& checkTime)
{
    const auto& selected = document.selectedComposedElement;
    if (!selected) {
        return;
    }
    worker::applyPersonSegmentation(*selected);
    if (selected->element.isCameraElement()) {
        const bool wasOn = environment_.cameraPersonSegmentation && environment_.cameraPersonSegmentation();
        const auto& layers = document.composition.composedElements;
        const bool any = std::any_of(layers.begin(), layers.end(), [](const model::ComposedElement& layer) {
            return layer.element.isCameraElement() && layer.isPersonSegmentationEnabled;
        });
        if (environment_.setCameraPersonSegmentation) {
            environment_.setCameraPersonSegmentation(any);
        }
        if (!wasOn && any && environment_.now && environment_.after) {
            const double started = environment_.now();
            *checkTime = started;
            environment_.after(frameRateCheckDelay, [weak = weak_from_this(), this, checkTime, started] {
                if (*checkTime != started) {
                    return;
                }
                *checkTime = 0;
                const double rate = environment_.measuredFrameRate ? environment_.measuredFrameRate(started) : 0;
                std::printf("FRAME RATE = %g\n", rate);
                if (rate < lowestFrameRate && !weak.expired()) {
                    showWarning();
                }
            });
        } else if (!any && *checkTime != 0) {
            *checkTime = 0;
        }
    }
    platform::async::MainQueue::async([weak = weak_from_this(), this] {
        if (weak.expired()) {
            return;
        }
        if (const auto model = viewModel_.lock()) {
            model->undoSubject().onNext(composer_view_model::UndoOperation::pulse);
        }
    });
}

void ComposedElementToolsViewController::showWarning()
{
    if (warning_) {
        return;
    }
    auto* alert = new QMessageBox(
        QMessageBox::NoIcon, personMaskingWarningTitle, personMaskingWarningMessage, QMessageBox::NoButton);
    common::fitAlertToTitle(*alert);
    alert->addButton(personMaskingWarningButton, QMessageBox::AcceptRole);
    warning_ = alert;
    present(*alert);
}

platform::reactive::Observable<ComposerStateAction> ComposedElementToolsViewController::pasteActions()
{
    const auto model = viewModel_.lock();
    // A locked project takes no paste: the clipboard's owner is not asked for it.
    if (!environment_.pasteboard || !model || model->state().document.isLocked) {
        return platform::reactive::Observable<Action>::empty();
    }
    return pasteOnceRead(
        environment_.pasteboard, isSimpleUIStyle_, environment_.after, [weak = weak_from_this(), this] {
            if (!weak.expired()) {
                showPasteNotAnswered();
            }
        });
}

void ComposedElementToolsViewController::showPasteNotAnswered()
{
    if (pasteAlert_) {
        return;
    }
    std::unique_ptr<QMessageBox> alert = common::failureAlert(QString::fromLatin1(layer_panel_keys::pasteNotAnswered),
        QStringLiteral("Pasting from the clipboard failed"),
        QStringLiteral("its owner sent nothing within %1 ms").arg(pasteAnswerWait.count()));
    pasteAlert_ = alert.get();
    present(*alert.release());
}

void ComposedElementToolsViewController::present(QMessageBox& alert)
{
    QWidget* window = view()->window();
    alert.setParent(window != view() ? window : nullptr, alert.windowFlags());
    alert.setAttribute(Qt::WA_DeleteOnClose);
    alert.open();
}

void ComposedElementToolsViewController::copy()
{
    copySelection(outlets().editCopyButton);
}

bool ComposedElementToolsViewController::copySelection(platform::ui::Button* blinking)
{
    const auto model = viewModel_.lock();
    if (!model || !environment_.pasteboard) {
        return false;
    }
    const model::CompositionDocument document = model->state().document;
    if (!document.selectedComposedElement) {
        return false;
    }
    const bool isCut = blinking == outlets_.editCutButton;
    bool copied = true;
    try {
        environment_.pasteboard->copyToPasteboard(*document.selectedComposedElement);
    } catch (const std::exception& error) {
        printError(error);
        environment_.pasteboard->clearPasteboard();
        copied = false;
    }
    if (copied || !isCut) {
        refreshControls(document);
        blink(blinking);
    }
    return copied;
}

void ComposedElementToolsViewController::blink(platform::ui::Button* button)
{
    if (!environment_.after) {
        return;
    }
    button->setVisible(false);
    const QPointer<platform::ui::Button> weakButton(button);
    for (int step = 1; step <= 5; ++step) {
        environment_.after(blinkStep * step, [weakButton, step] {
            if (weakButton) {
                weakButton->setVisible(step % 2 == 1);
            }
        });
    }
}

void ComposedElementToolsViewController::refreshControls(const model::CompositionDocument& document)
{
    const Outlets& o = outlets();
    const auto& selected = document.selectedComposedElement;
    const bool showsAudio = isVideoLayer(selected);
    const float level = showsAudio ? selected->audioLevel : 0;
    const bool showsPersonMasking = isPersonMaskingOffered() && selected
        && (selected->element.isCameraElement() || selected->element.isVideoElement());
    o.audioLevelView->setVisible(showsAudio);
    o.audioLevelLabel->setText(QString::asprintf("%1.0f%%", std::round(static_cast<double>(level) * 100)));
    o.audioLevelSlider->setCurrentValue(level);
    o.personMaskingView->setVisible(showsPersonMasking);
    o.personMaskingSwitch->setChecked(showsPersonMasking && selected->isPersonSegmentationEnabled);

    const bool canEdit = selected && !document.isLocked;
    const bool canPaste = !document.isLocked && environment_.pasteboard && environment_.pasteboard->canPaste();
    for (QWidget* control : std::initializer_list<QWidget*> { o.editCutButton, o.editCutLabel, o.editDeleteButton,
             o.editDeleteLabel, o.editTrimButton, o.editTrimLabel, o.editSplitButton, o.editSplitLabel,
             o.audioLevelSlider, o.personMaskingSwitch }) {
        control->setEnabled(canEdit);
    }
    o.editCopyButton->setEnabled(selected.has_value());
    o.editCopyLabel->setEnabled(selected.has_value());
    o.editPasteButton->setEnabled(canPaste);
    o.editPasteLabel->setEnabled(canPaste);
    if (!isSimpleUIStyle_) {
        animateHeight(panelHeight(document));
    } else {
        arrangeSimpleRows();
    }
}

void ComposedElementToolsViewController::arrangeSimpleRows()
{
    // The editor's strip for this panel is one row high, two in a narrow window: the buttons and the groups stand
    // side by side where they fit and one above the other where they do not.
    auto* rows = qobject_cast<QBoxLayout*>(view()->layout());
    if (rows == nullptr || rows->count() < 2) {
        return;
    }
    const QMargins margins = rows->contentsMargins();
    const int oneRowWidth = margins.left() + margins.right() + simpleColumnSpacing
        + rows->itemAt(0)->minimumSize().width() + rows->itemAt(1)->minimumSize().width();
    const bool oneRow = view()->width() >= oneRowWidth;
    rows->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    rows->setSpacing(oneRow ? simpleColumnSpacing : simpleRowSpacing);
}

int ComposedElementToolsViewController::panelHeight(const std::optional<model::CompositionDocument>& document) const
{
    if (!document || !document->selectedComposedElement) {
        return compactHeight;
    }
    const model::ComposableElementWrapper& element = document->selectedComposedElement->element;
    if (element.isVideoElement()) {
        return advancedHeight;
    }
    if (element.isCameraElement() || element.isImageElement()) {
        const bool supported = environment_.isSegmentationSupported && environment_.isSegmentationSupported();
        return supported ? advancedHeight : compactHeight;
    }
    return compactHeight;
}

void ComposedElementToolsViewController::animateHeight(int height)
{
    if (height == height_) {
        return;
    }
    const int from = height_;
    height_ = height;
    const std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    platform::ui::Animator::animate(
        platform::ui::Timing { animationDuration, platform::ui::Easing::easeOut, {}, {} },
        [weak, this, from, height](double progress) {
            if (weak.expired()) {
                return;
            }
            view()->setFixedHeight(static_cast<int>(std::lround(from + (height - from) * progress)));
            place(offset_);
        },
        {}, &height_);
}

void ComposedElementToolsViewController::place(double offset)
{
    offset_ = offset;
    QWidget* panel = view();
    QWidget* host = panel->parentWidget();
    if (host == nullptr || !anchor_) {
        return;
    }
    const QRect safe = platform::ui::safeAreaRect(*host);
    const int width = isSimpleUIStyle_ ? std::min(panel->sizeHint().width(), safe.width() - 2 * sideMargin)
                                       : advancedWidth;
    const int height = isSimpleUIStyle_ ? panel->sizeHint().height() : panel->height();
    const QRect anchor(anchor_->mapTo(host, QPoint(0, 0)), anchor_->size());
    const int centered = anchor.center().x() - width / 2;
    const int x = std::clamp(centered, safe.left() + sideMargin, std::max(safe.left() + sideMargin,
                                                                     safe.right() + 1 - sideMargin - width));
    const int bottom = anchor.top() + static_cast<int>(std::lround(offset));
    panel->setGeometry(x, bottom - height, width, height);
}

void ComposedElementToolsViewController::show(platform::ui::ViewController& host, QWidget* aboveView, QWidget* anchor)
{
    if (isVisible_) {
        return;
    }
    isVisible_ = true;
    QWidget* hostView = host.view();
    std::vector<QPointer<QWidget>> excluded = excludedViews;
    excluded.emplace_back(view());
    const std::shared_ptr<common::TouchReportingViewDelegate> delegate(shared_from_this(), this);
    touchReportingView_ = new common::TouchReportingView(excluded, includedViews, delegate, hostView->rect(), hostView);
    hostView->installEventFilter(this);

    if (parentViewController() != &host) {
        host.addChild(shared_from_this());
    }
    QWidget* panel = view();
    panel->setParent(hostView);
    if (aboveView != nullptr && aboveView->parentWidget() == hostView) {
        panel->stackUnder(aboveView);
        aboveView->stackUnder(panel);
    }
    panel->show();
    touchReportingView_->show();
    touchReportingView_->raise();
    anchor_ = anchor;

    const auto model = viewModel_.lock();
    height_ = panelHeight(model ? std::optional(model->document()) : std::nullopt);
    if (!isSimpleUIStyle_) {
        panel->setFixedHeight(height_);
    }
    const int height = isSimpleUIStyle_ ? panel->sizeHint().height() : height_;
    place(height);
    const std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    platform::ui::Animator::animate(
        platform::ui::Timing { animationDuration, platform::ui::Easing::easeOut, {}, {} },
        [weak, this, height](double progress) {
            if (!weak.expired()) {
                place(height + (-restingGap - height) * progress);
            }
        },
        {}, this);
}

platform::async::Promise<void> ComposedElementToolsViewController::hide()
{
    if (!isVisible_) {
        return platform::async::Promise<void>::resolved();
    }
    isVisible_ = false;
    if (touchReportingView_) {
        touchReportingView_->deleteLater();
        touchReportingView_->hide();
        touchReportingView_ = nullptr;
    }
    return platform::async::Promise<void>([weak = weak_from_this(), this](auto resolve, auto) {
        if (weak.expired()) {
            resolve();
            return;
        }
        const double from = offset_;
        const double to = view()->height();
        platform::ui::Animator::animate(
            platform::ui::Timing { animationDuration, platform::ui::Easing::easeOut, {}, {} },
            [weak, this, from, to](double progress) {
                if (!weak.expired()) {
                    place(from + (to - from) * progress);
                }
            },
            [weak, this, resolve](bool) {
                // Also when the slide was cut short; unless the panel was shown again meanwhile.
                if (!weak.expired() && !isVisible_) {
                    QWidget* panel = view();
                    if (QWidget* host = panel->parentWidget()) {
                        host->removeEventFilter(this);
                    }
                    panel->hide();
                    panel->setParent(nullptr);
                    if (parentViewController() != nullptr) {
                        removeFromParent();
                    }
                }
                resolve();
            },
            this);
    });
}

void ComposedElementToolsViewController::hideAndReport()
{
    hide().catchError([](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            printError(exception);
        }
    });
}

bool ComposedElementToolsViewController::handleKey(const QKeyEvent& event)
{
    const Outlets& o = outlets();
    const auto tap = [](platform::ui::Button* button) {
        if (button->isEnabled()) {
            button->click();
        }
        return true;
    };
    if (event.matches(QKeySequence::Cut)) {
        return tap(o.editCutButton);
    }
    if (event.matches(QKeySequence::Copy)) {
        return tap(o.editCopyButton);
    }
    if (event.matches(QKeySequence::Paste)) {
        return tap(o.editPasteButton);
    }
    if (event.key() == Qt::Key_Delete || event.key() == Qt::Key_Backspace) {
        return tap(o.editDeleteButton);
    }
    if (event.key() == Qt::Key_Escape && isVisible_) {
        hideAndReport();
        return true;
    }
    return false;
}

void ComposedElementToolsViewController::touchReportingViewDidReportTouch()
{
    hideAndReport();
}

bool ComposedElementToolsViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && isViewLoaded() && watched == view()
        && handleKey(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    if (event->type() == QEvent::Resize && isSimpleUIStyle_ && isViewLoaded() && watched == view()) {
        arrangeSimpleRows();
    }
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view()->parentWidget()) {
        if (touchReportingView_) {
            touchReportingView_->setGeometry(view()->parentWidget()->rect());
        }
        place(offset_);
    }
    return platform::ui::ViewController::eventFilter(watched, event);
}

} // namespace composed_element_tools_view
