#include <ComposerTools/MaskWandTool.hpp>

#include <ComposerTools/ZQMaskFill.hpp>

#include "ToolPanelSupport.hpp"

#include <Common/ControlBuilders.hpp>
#include <Common/SliderBinding.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/TapGestureRecognizer.hpp>

#include <algorithm>
#include <stdexcept>

namespace composer_tools {

namespace {

using platform::reactive::Observable;

QString percentText(float value)
{
    return QString::asprintf("%1.0f%%", static_cast<double>(value) * 100);
}

bool isInside(QPointF point, const QSizeF& size)
{
    return point.x() >= 0 && point.y() >= 0 && point.x() < size.width() && point.y() < size.height();
}

} // namespace

std::optional<QColor> runWandFill(
    model::MaskToolImageBuffer& image, model::MaskToolMaskBuffer& work, QPointF seed, float tolerance)
{
    work.clear();
    const auto picture = image.pixelBuffer();
    const auto mask = work.pixelBuffer();
    if (!picture || !mask) {
        return std::nullopt;
    }
    try {
        return maskfill(*picture, *mask, seed.x(), seed.y(), tolerance);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

MaskWandToolView::MaskWandToolView(QWidget* parent)
    : MaskToolView(parent)
{
    sensitivityLabel_ = makePanelLabel(this, QStringLiteral("Sensitivity:"));
    sensitivityValueLabel_ = makePanelLabel(this, QString());
    sensitivitySlider_ = common::makeSlider(new platform::ui::Slider(this), 0, 1, 1);
    installSliderKeySteps(sensitivitySlider_);
}

void MaskWandToolView::setStore(std::shared_ptr<MaskStore> store)
{
    store_ = std::move(store);
    if (!store_) {
        return;
    }
    const QPointer<MaskWandToolView> weakSelf(this);
    store_->stateObservable()
        .subscribe([weakSelf](const MaskStoreState& state) {
            if (weakSelf) {
                weakSelf->refresh(state);
            }
        })
        .disposed(disposeBag_);
}

void MaskWandToolView::refresh(const MaskStoreState& state)
{
    const float sensitivity = state.model.state.document.wandSensitivity;
    switch (state.action.kind()) {
    case MaskAction::Kind::initState:
    case MaskAction::Kind::undo:
        sensitivityValueLabel_->setText(percentText(sensitivity));
        sensitivitySlider_->setCurrentValue(sensitivity);
        break;
    case MaskAction::Kind::parameter:
    case MaskAction::Kind::maskAndParameter:
        if (state.action.maskParameter() == MaskParameter::wandSensitivity) {
            sensitivityValueLabel_->setText(percentText(sensitivity));
        }
        break;
    default:
        break;
    }
}

void MaskWandToolView::resizeEvent(QResizeEvent* event)
{
    MaskToolView::resizeEvent(event);
    const int labelWidth = std::max(72, sensitivityLabel_->fontMetrics().horizontalAdvance(sensitivityLabel_->text()));
    sensitivityLabel_->setGeometry(8, 1, labelWidth, panelLabelHeight);
    sensitivityValueLabel_->setGeometry(8 + labelWidth, 1, std::max(40, width() - 8 - labelWidth), panelLabelHeight);
    sensitivitySlider_->setGeometry(
        8, 1 + panelLabelHeight + 2, std::max(width() - 16, 0), sensitivitySlider_->height());
}

std::shared_ptr<MaskWandTool> MaskWandTool::make(std::shared_ptr<model::MaskToolImageBuffer> imageBuffer,
    const QUuid& composedElementId, std::shared_ptr<platform::async::Queue> fillQueue)
{
    if (!fillQueue) {
        fillQueue = std::make_shared<platform::async::SerialQueue>(maskWandFillQueueLabel);
    }
    std::shared_ptr<MaskWandTool> tool(
        new MaskWandTool(std::move(imageBuffer), composedElementId, std::move(fillQueue)));
    tool->stateObservables_.push_back(tool->sensitivityMutations());
    return tool;
}

MaskWandTool::MaskWandTool(std::shared_ptr<model::MaskToolImageBuffer> imageBuffer, const QUuid& composedElementId,
    std::shared_ptr<platform::async::Queue> fillQueue)
    : toolView_(new MaskWandToolView)
    , fillQueue_(std::move(fillQueue))
    , semaphore_(std::make_shared<platform::async::Semaphore>(1))
    , imageBuffer_(std::move(imageBuffer))
    , composedElementId_(composedElementId)
{
}

MaskWandTool::~MaskWandTool()
{
    delete toolView_.data();
}

std::pair<QImage, QImage> MaskWandTool::buttonImage() const
{
    return maskButtonImages(QStringLiteral("btn_tool_wand"));
}

void MaskWandTool::setStore(std::shared_ptr<MaskStore> store)
{
    store_ = std::move(store);
    if (toolView_) {
        toolView_->setStore(store_);
    }
}

bool MaskWandTool::fillJob(bool prepare, const MaskToolState& toolState, QPointF seed, float tolerance)
{
    const auto buffers = maskBuffers(toolState);
    if (!buffers || !imageBuffer_) {
        return false;
    }
    if (prepare) {
        if (!imageBuffer_->renderLayer() || !imageBuffer_->applyMask(buffers->curr)) {
            return false;
        }
        buffers->prev.copy(buffers->curr);
    }
    model::MaskToolImageBuffer& image = *imageBuffer_;
    model::MaskToolMaskBuffer& work = buffers->work;
    const std::optional<QColor> seedColor = platform::async::sync(
        *fillQueue_, [&image, &work, seed, tolerance] { return runWandFill(image, work, seed, tolerance); });
    return seedColor && buffers->curr.applyWand(buffers->prev, buffers->work, image, *seedColor, tolerance);
}

std::optional<MaskMutation> MaskWandTool::tapMutator(
    platform::ui::TapGestureRecognizer& recognizer, const ViewToImageTransformProvider& transformProvider)
{
    return tapMutation(recognizer.location(recognizer.view()), transformProvider.viewToUntransformedImageTransform());
}

MaskMutation MaskWandTool::tapMutation(QPointF viewPoint, const QTransform& viewToImage)
{
    return [weakSelf = weak_from_this(), viewPoint, viewToImage](
               const MaskModel& model) -> std::optional<MaskStoreState> {
        const auto self = weakSelf.lock();
        const MaskToolState& toolState = model.state.toolState;
        const auto buffers = maskBuffers(toolState);
        if (!self || !buffers) {
            return std::nullopt;
        }
        const QPointF seed = maskViewToPixels(viewToImage, buffers->curr).map(viewPoint);
        if (!isInside(seed, buffers->curr.size())
            || !self->fillJob(true, toolState, seed, model.state.document.wandSensitivity)) {
            return std::nullopt;
        }
        std::optional<MaskToolState> saved = toolState.savingBuffers();
        if (!saved || !saved->currMaskBufferState.url) {
            return std::nullopt;
        }
        saved->imageRect.reset();
        saved->wandSeedPoint = seed;
        MaskModel next = model;
        next.state.maskLoadable = model::MaskLoadable::create(
            *saved->currMaskBufferState.url, self->composedElementId_, buffers->curr.size(), buffers->curr.texture());
        next.state.toolState = std::move(*saved);
        next.scratch.reset();
        return MaskStoreState { std::move(next), MaskAction::mask() };
    };
}

Observable<MaskMutation> MaskWandTool::sensitivityMutations()
{
    const std::weak_ptr<MaskWandTool> weakSelf = weak_from_this();
    const MaskMutation began = [weakSelf](const MaskModel& model) -> std::optional<MaskStoreState> {
        const auto self = weakSelf.lock();
        if (!self) {
            return std::nullopt;
        }
        self->dragToolState_ = model.state.toolState;
        const MaskAction action = model.state.toolState.wandSeedPoint
            ? MaskAction::maskAndParameter(MaskParameter::wandSensitivity)
            : MaskAction::parameter(MaskParameter::wandSensitivity);
        self->dragOperationId_ = QUuid::createUuid();
        MaskModel next = model;
        next.scratch = MaskWandSensitivityScratchState { *self->dragOperationId_, action };
        return MaskStoreState { std::move(next), action };
    };
    return common::sliderControlEvents(toolView_->sensitivitySlider())
        .flatMap([weakSelf, began](const common::SliderControlEvent& event) {
            const auto self = weakSelf.lock();
            if (!self) {
                return Observable<MaskMutation>::empty();
            }
            switch (event.kind()) {
            case common::SliderControlEvent::Kind::began:
                return Observable<MaskMutation>::just(began);
            case common::SliderControlEvent::Kind::changed:
                return self->sensitivityChanged(event.value());
            case common::SliderControlEvent::Kind::ended:
                return Observable<MaskMutation>::just(self->sensitivityEndedMutation(event.value()));
            }
            return Observable<MaskMutation>::empty();
        });
}

Observable<MaskMutation> MaskWandTool::sensitivityChanged(float value)
{
    if (!dragToolState_) {
        return Observable<MaskMutation>::empty();
    }
    if (!dragToolState_->wandSeedPoint) {
        return Observable<MaskMutation>::just(sensitivityChangedMutation(value, std::nullopt));
    }
    const auto buffers = maskBuffers(*dragToolState_);
    if (!buffers || !imageBuffer_ || !semaphore_->tryWait()) {
        return Observable<MaskMutation>::empty();
    }
    // The fill's buffers stay alive through the job even if the tool goes.
    const auto work = dragToolState_->workMaskBufferState.maskBuffer;
    const QPointF seed = *dragToolState_->wandSeedPoint;
    return Observable<MaskMutation>::create([weakSelf = weak_from_this(), queue = fillQueue_, semaphore = semaphore_,
                                                image = imageBuffer_, work, seed,
                                                value](platform::reactive::Observer<MaskMutation> observer) {
        queue->async([weakSelf, semaphore, image, work, seed, value, observer] {
            const std::optional<QColor> seedColor = runWandFill(*image, *work, seed, value);
            platform::async::mainQueue().async([weakSelf, semaphore, seedColor, value, observer] {
                // Applied before the semaphore lets the next fill touch "WORK".
                if (const auto self = weakSelf.lock(); self && seedColor) {
                    observer.onNext(self->sensitivityChangedMutation(value, seedColor));
                }
                observer.onCompleted();
                semaphore->signal();
            });
        });
        return platform::reactive::Disposable::empty();
    });
}

MaskMutation MaskWandTool::sensitivityChangedMutation(float value, std::optional<QColor> seedColor)
{
    return [weakSelf = weak_from_this(), value, seedColor](const MaskModel& model) -> std::optional<MaskStoreState> {
        const auto self = weakSelf.lock();
        const auto* scratch = std::any_cast<MaskWandSensitivityScratchState>(&model.scratch);
        if (!self || !self->dragToolState_ || scratch == nullptr || scratch->operationId != self->dragOperationId_) {
            return std::nullopt;
        }
        MaskModel next = model;
        next.state.document.wandSensitivity = value;
        const auto buffers = maskBuffers(*self->dragToolState_);
        if (seedColor && buffers && self->imageBuffer_) {
            buffers->curr.applyWand(buffers->prev, buffers->work, *self->imageBuffer_, *seedColor, value);
            next.state.maskLoadable = liveMaskLoadable(buffers->curr, self->composedElementId_);
        }
        return MaskStoreState { std::move(next), scratch->action };
    };
}

MaskMutation MaskWandTool::sensitivityEndedMutation(float value)
{
    return [weakSelf = weak_from_this(), value](const MaskModel& model) -> std::optional<MaskStoreState> {
        const auto self = weakSelf.lock();
        const auto* scratch = std::any_cast<MaskWandSensitivityScratchState>(&model.scratch);
        if (!self) {
            if (scratch == nullptr) {
                return std::nullopt;
            }
            MaskModel next = model;
            next.scratch.reset();
            return MaskStoreState { std::move(next), scratch->action };
        }
        const std::optional<MaskToolState> dragToolState = std::exchange(self->dragToolState_, std::nullopt);
        self->dragOperationId_.reset();
        if (!dragToolState || scratch == nullptr) {
            return std::nullopt;
        }
        const MaskAction action = scratch->action;
        MaskModel next = model;
        next.scratch.reset();
        const auto& seed = dragToolState->wandSeedPoint;
        if (value != model.state.document.wandSensitivity) {
            next.state.document.wandSensitivity = value;
            if (seed && self->fillJob(false, *dragToolState, *seed, value)) {
                if (const auto saved = dragToolState->savingBuffers(); saved && saved->currMaskBufferState.url) {
                    next.state.toolState = *saved;
                    next.state.maskLoadable = model::MaskLoadable::create(*saved->currMaskBufferState.url,
                        self->composedElementId_, saved->currMaskBufferState.maskBuffer->size(),
                        saved->currMaskBufferState.maskBuffer->texture());
                }
            }
        } else if (seed) {
            // After a background fill that may still be writing "WORK".
            const auto saved = platform::async::sync(
                *self->fillQueue_, [&dragToolState] { return dragToolState->savingBuffers(); });
            if (saved) {
                next.state.toolState = *saved;
            }
        }
        return MaskStoreState { std::move(next), action };
    };
}

} // namespace composer_tools
