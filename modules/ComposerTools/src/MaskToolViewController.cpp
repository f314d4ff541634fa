#include <ComposerTools/MaskToolViewController.hpp>

#include "PrintedError.hpp"
#include "ToolPanelSupport.hpp"

#include <Common/LabeledImageButtonView.hpp>
#include <MetalGlobals/ImageCacheManager.hpp>
#include <PersonSegmentation/ImageMasks.hpp>
#include <PersonSegmentation/PersonSegmentationError.hpp>
#include <PersonSegmentation/SequenceRequestHandler.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/PixelBuffer.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QEvent>
#include <QProgressBar>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace composer_tools {

namespace {

using model::MaskToolType;
using platform::reactive::Observable;
using platform::reactive::Unit;

constexpr int stackTop = 6;
constexpr int stackHeight = 44;
constexpr int propertiesHeight = 54;

QColor requiredNamedColor(const QString& name, platform::ui::Appearance appearance)
{
    const auto color = platform::ui::namedColor(name, appearance);
    if (!color) {
        throw std::logic_error("missing colour " + name.toStdString());
    }
    return *color;
}

// Answers at once with `unsupported` where no subject segmentation exists.
bool answersUnsupported(const MaskSegmentationServices::Service& service)
{
    bool unsupported = false;
    service(QUrl(), [&unsupported](const std::shared_ptr<platform::gpu::PixelBuffer>&, std::exception_ptr error) {
        try {
            if (error) {
                std::rethrow_exception(error);
            }
        } catch (const person_segmentation::ForegroundInstanceImageMaskException& exception) {
            unsupported = exception.code() == person_segmentation::ForegroundInstanceImageMaskError::unsupported;
        } catch (...) {
        }
    });
    return unsupported;
}

// The one-component mask scaled onto the buffer's pixels.
bool scaleMaskInto(const platform::gpu::PixelBuffer& mask, model::MaskToolMaskBuffer& work)
{
    const auto target = work.pixelBuffer();
    if (!target || mask.format() != platform::gpu::PixelBufferFormat::oneComponent8 || mask.width() <= 0
        || mask.height() <= 0) {
        return false;
    }
    const QImage source(reinterpret_cast<const uchar*>(mask.baseAddress()), mask.width(), mask.height(),
        mask.bytesPerRow(), QImage::Format_Grayscale8);
    const QImage scaled
        = source.scaled(target->width(), target->height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int row = 0; row < target->height(); ++row) {
        std::memcpy(target->baseAddress() + static_cast<std::ptrdiff_t>(row) * target->bytesPerRow(),
            scaled.constScanLine(row), static_cast<std::size_t>(target->width()));
    }
    return true;
}

MaskStoreState savedMaskState(MaskModel model, const QUuid& layerId)
{
    resetEditing(model.state.toolState);
    return { savingMaskModel(std::move(model), layerId), MaskAction::mask() };
}

} // namespace

MaskSegmentationServices MaskSegmentationServices::standard()
{
    MaskSegmentationServices services;
    services.originalFileURL = [](const QUuid& id) {
        return QUrl::fromLocalFile(metal_globals::ImageCacheManager::shared().originalFileURL(id));
    };
    services.personMask = person_segmentation::personSegmentationImageMask;
    services.subjectMask = person_segmentation::foregroundInstanceImageMask;
    services.isPersonMaskAvailable = person_segmentation::isPersonSegmentationAvailable();
    services.isSubjectMaskAvailable = !answersUnsupported(services.subjectMask);
    return services;
}

MaskMutation maskToolSelectionMutation(MaskToolType toolType)
{
    return [toolType](const MaskModel& model) -> std::optional<MaskStoreState> {
        if (model.state.document.selectedTool == toolType) {
            return std::nullopt;
        }
        MaskModel next = model;
        next.state.document.selectedTool = toolType;
        next.state.toolState.imageRect.reset();
        next.scratch.reset();
        return MaskStoreState { std::move(next), MaskAction::toolSelected() };
    };
}

MaskMutation maskClearMutation(const QUuid& layerId)
{
    return [layerId](const MaskModel& model) -> std::optional<MaskStoreState> {
        const auto buffers = maskBuffers(model.state.toolState);
        if (!buffers) {
            return std::nullopt;
        }
        buffers->curr.clear();
        buffers->prev.clear();
        buffers->work.clear();
        return savedMaskState(model, layerId);
    };
}

MaskMutation maskInvertMutation(const QUuid& layerId)
{
    return [layerId](const MaskModel& model) -> std::optional<MaskStoreState> {
        const auto buffers = maskBuffers(model.state.toolState);
        if (!buffers || !buffers->curr.ensureLoadable()) {
            return std::nullopt;
        }
        buffers->curr.invert();
        buffers->prev.copy(buffers->curr);
        buffers->work.clear();
        return savedMaskState(model, layerId);
    };
}

MaskMutation maskSegmentationMutation(
    std::shared_ptr<platform::gpu::PixelBuffer> mask, const QUuid& layerId, std::function<void()> done)
{
    return [mask = std::move(mask), layerId, done = std::move(done)](
               const MaskModel& model) -> std::optional<MaskStoreState> {
        std::optional<MaskStoreState> result;
        const auto buffers = maskBuffers(model.state.toolState);
        if (mask && buffers && scaleMaskInto(*mask, buffers->work)
            && buffers->curr.unionWithInverse(buffers->prev, buffers->work)) {
            buffers->prev.copy(buffers->curr);
            buffers->work.clear();
            result = savedMaskState(model, layerId);
        }
        if (done) {
            done();
        }
        return result;
    };
}

MaskToolViewController::MaskToolViewController(const std::vector<std::shared_ptr<MaskSubtool>>& subtools,
    const QUuid& composedElementId, const std::optional<QUuid>& imageElementId, MaskSegmentationServices services)
    : composedElementId_(composedElementId)
    , imageElementId_(imageElementId)
    , services_(std::move(services))
{
    QWidget* root = view();
    innerView_ = new QWidget(root);
    toolButtonsStackView_ = new QWidget(innerView_);
    propertiesContainerView_ = new QWidget(innerView_);
    controlButtonsStackView_ = new QWidget(innerView_);

    clearButton_ = new common::LabeledImageButtonView(
        requiredNamedImage(QStringLiteral("btn_clear")), QStringLiteral("Clear"), controlButtonsStackView_);
    invertButton_ = new common::LabeledImageButtonView(
        requiredNamedImage(QStringLiteral("btn_invert")), QStringLiteral("Invert"), controlButtonsStackView_);
    const SegmentationControl people
        = makeSegmentationControl(QStringLiteral("btn_person_masking"), QStringLiteral("People"));
    const SegmentationControl subject
        = makeSegmentationControl(QStringLiteral("btn_foreground_masking"), QStringLiteral("Subject"));
    peopleButton_ = people.button;
    peopleSpinner_ = people.spinner;
    subjectButton_ = subject.button;

    const QColor standard = requiredNamedColor(QStringLiteral("standardButton"), platform::ui::currentAppearance());
    for (const auto& subtool : subtools) {
        auto* button = new platform::ui::Button(toolButtonsStackView_);
        const auto [small, large] = subtool->buttonImage();
        button->setFlat(true);
        button->setTintColor(standard);
        button->setImage(small);
        button->setSelectedImage(large);
        button->setIconSize(QSize(28, 28));
        button->setProperty("tag", static_cast<int>(subtool->toolType()));
        button->setAccessibleName(QStringLiteral("mask tool %1").arg(static_cast<int>(subtool->toolType())));
        toolButtons_.emplace_back(button);
    }

    controlButtons_ = { clearButton_.data(), invertButton_.data() };
    if (imageElementId_ && services_.isPersonMaskAvailable) {
        controlButtons_.emplace_back(people.container);
        if (services_.isSubjectMaskAvailable) {
            controlButtons_.emplace_back(subject.container);
        }
    }
    people.container->setVisible(std::find(controlButtons_.begin(), controlButtons_.end(), people.container)
        != controlButtons_.end());
    subject.container->setVisible(std::find(controlButtons_.begin(), controlButtons_.end(), subject.container)
        != controlButtons_.end());

    for (const auto& subtool : subtools) {
        if (MaskToolView* toolView = subtool->toolView()) {
            toolView->setParent(propertiesContainerView_);
            toolView->setProperty("tag", static_cast<int>(subtool->toolType()));
            toolView->hide();
        }
    }

    for (const auto& button : toolButtons_) {
        const int tag = button->property("tag").toInt();
        if (tag < 5) {
            stateObservables_.push_back(button->clicks().map(
                [tag](Unit) { return maskToolSelectionMutation(static_cast<MaskToolType>(tag)); }));
        }
    }
    const QUuid layerId = composedElementId_;
    stateObservables_.push_back(clearButton_->button()->clicks().map([layerId](Unit) { return maskClearMutation(layerId); }));
    stateObservables_.push_back(
        invertButton_->button()->clicks().map([layerId](Unit) { return maskInvertMutation(layerId); }));
    stateObservables_.push_back(segmentationRequests(people, services_.personMask));
    stateObservables_.push_back(segmentationRequests(subject, services_.subjectMask));
}

MaskToolViewController::~MaskToolViewController() = default;

MaskToolViewController::SegmentationControl MaskToolViewController::makeSegmentationControl(
    const QString& image, const QString& title)
{
    SegmentationControl control;
    control.container = new QWidget(controlButtonsStackView_);
    control.button = new common::LabeledImageButtonView(requiredNamedImage(image), title, control.container);
    control.spinner = new QProgressBar(control.container);
    control.spinner->setRange(0, 0);
    control.spinner->setTextVisible(false);
    control.spinner->setFixedSize(37, 6);
    control.spinner->hide();
    control.container->installEventFilter(this);
    return control;
}

Observable<MaskMutation> MaskToolViewController::segmentationRequests(
    const SegmentationControl& control, const MaskSegmentationServices::Service& service)
{
    const QPointer<common::LabeledImageButtonView> button = control.button;
    const QPointer<QProgressBar> spinner = control.spinner;
    const std::optional<QUuid> imageId = imageElementId_;
    const QUuid layerId = composedElementId_;
    const auto originalFileURL = services_.originalFileURL;
    return control.button->button()->clicks().flatMap([button, spinner, imageId, layerId, originalFileURL,
                                                          service](Unit) {
        if (!imageId) {
            return Observable<MaskMutation>::empty();
        }
        if (spinner) {
            spinner->show();
        }
        if (button) {
            button->hide();
        }
        const std::function<void()> done = [button, spinner] {
            if (spinner) {
                spinner->hide();
            }
            if (button) {
                button->show();
            }
        };
        return Observable<MaskMutation>::create([=](platform::reactive::Observer<MaskMutation> observer) {
            const auto deliver = [observer, layerId, done](std::shared_ptr<platform::gpu::PixelBuffer> mask) {
                observer.onNext(maskSegmentationMutation(std::move(mask), layerId, done));
                observer.onCompleted();
            };
            QUrl url;
            try {
                url = originalFileURL(*imageId);
            } catch (...) {
                printError(std::current_exception());
                deliver(nullptr);
                return platform::reactive::Disposable::empty();
            }
            service(url, [deliver](std::shared_ptr<platform::gpu::PixelBuffer> mask, std::exception_ptr error) {
                platform::async::mainQueue().async([deliver, mask = std::move(mask), error] {
                    if (error) {
                        printError(error);
                        deliver(nullptr);
                        return;
                    }
                    deliver(mask);
                });
            });
            return platform::reactive::Disposable::empty();
        });
    });
}

void MaskToolViewController::setStore(std::shared_ptr<MaskStore> store)
{
    store_ = std::move(store);
    if (!store_) {
        return;
    }
    const QPointer<MaskToolViewController> weakSelf(this);
    store_->stateObservable()
        .subscribe([weakSelf](const MaskStoreState& state) {
            if (weakSelf) {
                weakSelf->refresh(state);
            }
        })
        .disposed(disposeBag_);
}

void MaskToolViewController::refresh(const MaskStoreState& state)
{
    switch (state.action.kind()) {
    case MaskAction::Kind::initState:
    case MaskAction::Kind::undo:
    case MaskAction::Kind::toolSelected:
        break;
    default:
        return;
    }
    const int selected = static_cast<int>(state.model.state.document.selectedTool);
    for (const auto& button : toolButtons_) {
        button->setSelected(button->property("tag").toInt() == selected);
    }
    tintToolButtons(platform::ui::currentAppearance());
}

void MaskToolViewController::tintToolButtons(platform::ui::Appearance appearance)
{
    const QColor standard = requiredNamedColor(QStringLiteral("standardButton"), appearance);
    const QColor unselected
        = platform::ui::namedColor(QStringLiteral("unselectedButton"), appearance).value_or(standard);
    for (const auto& button : toolButtons_) {
        button->setTintColor(button->isSelected() ? standard : unselected);
    }
}

void MaskToolViewController::viewDidLoad()
{
    view()->installEventFilter(this);
}

void MaskToolViewController::viewWillAppear(bool)
{
    isCompactLayout_ = traitCollection().isCompactRegular();
    layoutViews();
}

void MaskToolViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous)
{
    if (traitCollection().appearance != previous.appearance) {
        tintToolButtons(traitCollection().appearance);
    }
    isCompactLayout_ = traitCollection().isCompactRegular();
    layoutViews();
}

bool MaskToolViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == view()) {
            layoutViews();
        } else if (auto* container = qobject_cast<QWidget*>(watched)) {
            // A segmentation control: its button fills it, its spinner sits in the middle.
            for (QObject* child : container->children()) {
                if (auto* button = qobject_cast<common::LabeledImageButtonView*>(child)) {
                    button->setGeometry(container->rect());
                } else if (auto* spinner = qobject_cast<QProgressBar*>(child)) {
                    spinner->move(
                        (container->width() - spinner->width()) / 2, (container->height() - spinner->height()) / 2);
                }
            }
        }
    }
    return platform::ui::ViewController::eventFilter(watched, event);
}

void MaskToolViewController::layoutViews()
{
    const QWidget* root = view();
    const int count = static_cast<int>(controlButtons_.size());
    int innerLeading = 0;
    int innerWidth = 0;
    int toolWidth = 0;
    int controlWidth = 0;
    if (isCompactLayout_) {
        innerLeading = 4;
        innerWidth = std::max(root->width() - 4, 0);
        toolWidth = 195;
        controlWidth = 44 * count;
    } else {
        innerWidth = std::min(wideInnerWidth, root->width());
        innerLeading = (root->width() - innerWidth) / 2;
        toolWidth = 220;
        controlWidth = 48 * count;
    }
    innerView_->setGeometry(innerLeading, 0, innerWidth, root->height());
    toolButtonsStackView_->setGeometry(0, stackTop, toolWidth, stackHeight);
    controlButtonsStackView_->setGeometry(innerWidth - controlWidth, stackTop, controlWidth, stackHeight);
    const int propertiesTop = root->height() - propertiesHeight;
    if (isCompactLayout_) {
        propertiesContainerView_->setGeometry(0, propertiesTop, innerWidth, propertiesHeight);
    } else {
        const int leading = toolWidth + 8;
        propertiesContainerView_->setGeometry(
            leading, propertiesTop, std::max(innerWidth - controlWidth - 26 - leading, 0), propertiesHeight);
    }
    // Stacks that fill equally.
    const auto fillEqually = [](const auto& items, int width) {
        const int count = static_cast<int>(items.size());
        for (int index = 0; index < count; ++index) {
            const int left = width * index / count;
            const int right = width * (index + 1) / count;
            items[static_cast<std::size_t>(index)]->setGeometry(left, 0, right - left, stackHeight);
        }
    };
    fillEqually(toolButtons_, toolWidth);
    fillEqually(controlButtons_, controlWidth);
    for (QObject* child : propertiesContainerView_->children()) {
        if (auto* toolView = qobject_cast<QWidget*>(child)) {
            toolView->setGeometry(propertiesContainerView_->rect());
        }
    }
}

} // namespace composer_tools
