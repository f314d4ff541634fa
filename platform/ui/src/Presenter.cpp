#include "Presenter.hpp"

#include "FocusTrail.hpp"
#include "KeyboardKeeper.hpp"
#include "PopoverFrame.hpp"
#include "ShortcutGate.hpp"

#include <platform/ui/Focus.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/ViewController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <iostream>
#include <utility>
#include <vector>

namespace platform::ui {

namespace {

constexpr std::chrono::milliseconds slideDuration { 300 };
constexpr std::chrono::milliseconds fadeDuration { 200 };
constexpr int dimmingAlpha = 100;
constexpr int sheetCornerRadius = 10;

// The dark veil behind sheets; it takes the clicks meant for what lies beneath.
class DimmingView : public QWidget {
public:
    explicit DimmingView(QWidget* parent)
        : QWidget(parent)
    {
    }

    void setLevel(double level)
    {
        level_ = level;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, static_cast<int>(dimmingAlpha * level_)));
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    double level_ = 1.0;
};

// What a presented screen stands on: for full-screen and sheet presentations the window colour, with rounded
// corners for sheets. Escape that nothing inside took comes here.
class PresentationSurface : public QWidget {
public:
    PresentationSurface(QWidget* parent, bool opaque, int cornerRadius, std::function<bool()> escape)
        : QWidget(parent)
        , opaque_(opaque)
        , cornerRadius_(cornerRadius)
        , escape_(std::move(escape))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!opaque_) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && escape_()) {
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    bool opaque_;
    int cornerRadius_;
    std::function<bool()> escape_;
};

bool isSheet(PresentationStyle style)
{
    return style == PresentationStyle::pageSheet || style == PresentationStyle::formSheet;
}

// A sheet, a full screen or a popover puts the keys on its first control; a custom presentation, which may
// place them itself as it comes, keeps them where it put them and otherwise takes them on its own view.
void giveKeysTo(const PresentationRecord& record)
{
    QWidget* keyView = keyViewOf(*record.presented);
    if (keyView == nullptr || holdsFocus(*keyView) || !keyView->isVisible()) {
        return;
    }
    if (isSheet(record.style) || record.style == PresentationStyle::fullScreen
        || record.style == PresentationStyle::popover) {
        focusInto(*keyView);
    } else {
        keyView->setFocus(Qt::OtherFocusReason);
    }
}

// Where the keys go back to when the presentation ends. The click on a popover's source took them a moment before
// from where they were, or its action let go of them: they go back there.
QWidget* keysBefore(const ViewController& presented, PresentationStyle style, WindowHost& host)
{
    QWidget* focus = host.window()->focusWidget();
    const QWidget* source = presented.popoverOptions().sourceView.data();
    const bool takenBySource
        = focus != nullptr && source != nullptr && (focus == source || source->isAncestorOf(focus));
    if (style != PresentationStyle::popover || (focus != nullptr && !takenBySource)) {
        return focus;
    }
    const FocusTrail* trail = FocusTrail::of(host);
    QWidget* before = trail != nullptr ? trail->lastHolderOutside(source) : nullptr;
    return before != nullptr ? before : focus;
}

// Escape asks the presented screen first; a sheet it leaves unanswered is dismissed.
bool answerEscape(const std::weak_ptr<PresentationRecord>& weak)
{
    const auto record = weak.lock();
    if (!record || record->finishing || record->presented->presentedViewController() != nullptr) {
        return false;
    }
    if (record->presented->performEscape()) {
        return true;
    }
    if (!isSheet(record->style)) {
        return false;
    }
    // Not from inside the key event: dismissing removes the widget that receives it.
    QMetaObject::invokeMethod(
        qApp,
        [weak] {
            if (const auto current = weak.lock(); current && !current->finishing) {
                Presenter::dismiss(*current->presented, true, Completion());
            }
        },
        Qt::QueuedConnection);
    return true;
}

ViewController* rootAncestor(ViewController& controller)
{
    ViewController* root = &controller;
    while (root->parentViewController() != nullptr) {
        root = root->parentViewController();
    }
    return root;
}

std::optional<QPointF> pressPosition(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return static_cast<QMouseEvent*>(event)->globalPosition();
    case QEvent::TouchBegin: {
        const auto& points = static_cast<QTouchEvent*>(event)->points();
        if (!points.isEmpty()) {
            return points.first().globalPosition();
        }
        return std::nullopt;
    }
    case QEvent::TabletPress:
        return static_cast<QTabletEvent*>(event)->globalPosition();
    default:
        return std::nullopt;
    }
}

bool containsGlobal(const QWidget* widget, const QPointF& global)
{
    return widget != nullptr && widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(global).toPoint());
}

// Dismisses a popover when a press lands outside it and outside its pass-through views.
class OutsideClickFilter : public QObject {
public:
    explicit OutsideClickFilter(std::weak_ptr<PresentationRecord> record)
        : record_(std::move(record))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto position = pressPosition(event);
        // Escape does with the keyboard what a click outside does with the mouse.
        const bool escape
            = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if ((!position && !escape) || !watched->isWidgetType()) {
            return false;
        }
        const auto record = record_.lock();
        if (!record || record->finishing || record->host.isNull()
            || record->presented->presentedViewController() != nullptr) {
            return false;
        }
        const auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != record->host->window()) {
            return false;
        }
        if (position) {
            if (containsGlobal(record->popover.data(), *position)) {
                return false;
            }
            for (const auto& passthrough : record->presented->popoverOptions().passthroughViews) {
                if (containsGlobal(passthrough.data(), *position)) {
                    return false;
                }
            }
        }
        const PopoverOptions& options = record->presented->popoverOptions();
        if (options.shouldDismiss && !options.shouldDismiss()) {
            return true;
        }
        // Not from inside the filter: dismissing destroys it.
        std::weak_ptr<PresentationRecord> weak = record_;
        QMetaObject::invokeMethod(
            qApp,
            [weak] {
                if (const auto current = weak.lock(); current && !current->finishing) {
                    auto didDismiss = current->presented->popoverOptions().didDismiss;
                    Presenter::dismiss(*current->presented, true, Completion(std::move(didDismiss)));
                }
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    std::weak_ptr<PresentationRecord> record_;
};

// Places a popover again when a view it keeps clear of moves, changes size, shows or hides.
class AvoidedViewsWatcher : public QObject {
public:
    explicit AvoidedViewsWatcher(std::weak_ptr<PresentationRecord> record)
        : record_(std::move(record))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            if (const auto record = record_.lock(); record && !record->finishing) {
                record->layout();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::weak_ptr<PresentationRecord> record_;
};

// The context a custom transition runs in.
class RecordTransitionContext : public TransitionContext {
public:
    RecordTransitionContext(
        PresentationRecord& record, bool presenting, bool animated, std::function<void(bool)> finished)
        : record_(record)
        , presenting_(presenting)
        , animated_(animated)
        , finished_(std::move(finished))
    {
    }

    QWidget* containerView() const override { return record_.host.data(); }
    ViewController* fromViewController() const override
    {
        return presenting_ ? record_.presenter : record_.presented.get();
    }
    ViewController* toViewController() const override
    {
        return presenting_ ? record_.presented.get() : record_.presenter;
    }
    QRect finalFrame(const ViewController& controller) const override
    {
        if (&controller == record_.presented.get()) {
            return presenting_ ? record_.finalFrame() : QRect();
        }
        return record_.host.isNull() ? QRect() : record_.host->rect();
    }
    bool isAnimated() const override { return animated_; }
    void completeTransition(bool completed) override
    {
        if (auto finished = std::move(finished_)) {
            finished(completed);
        }
    }

private:
    PresentationRecord& record_;
    bool presenting_;
    bool animated_;
    std::function<void(bool)> finished_;
};

std::vector<Completion> takePending(PresentationRecord& record)
{
    return std::exchange(record.pendingCompletions, {});
}

} // namespace

QWidget* keyViewOf(ViewController& presented)
{
    if (auto* navigation = dynamic_cast<NavigationController*>(&presented); navigation != nullptr) {
        if (ViewController* top = navigation->topViewController()) {
            return top->view();
        }
    }
    return presented.view();
}

PresentationRecord::~PresentationRecord()
{
    shortcutGate.reset();
    keyboardKeeper.reset();
    avoidedViewsWatcher.reset();
    outsideClickFilter.reset();
    delete container.data();
    delete popover.data();
    delete dimming.data();
}

QRect PresentationRecord::finalFrame() const
{
    if (host.isNull()) {
        return {};
    }
    const QRect bounds = host->rect();
    const bool compactWidth = host->traitCollection().horizontalSizeClass == SizeClass::compact;
    const bool compactHeight = host->traitCollection().verticalSizeClass == SizeClass::compact;
    switch (style) {
    case PresentationStyle::fullScreen:
    case PresentationStyle::overFullScreen:
    case PresentationStyle::custom:
    case PresentationStyle::none:
        return bounds;
    case PresentationStyle::popover:
        return popover.isNull() ? bounds : popover->geometry();
    case PresentationStyle::pageSheet:
    case PresentationStyle::formSheet:
        break;
    }
    if (compactWidth) {
        return bounds.adjusted(0, compactHeight ? 0 : 10, 0, 0);
    }
    if (style == PresentationStyle::pageSheet) {
        const int width = std::min(bounds.width(), 704);
        const int top = compactHeight ? 10 : 40;
        return { bounds.center().x() - width / 2, top, width, bounds.height() - top };
    }
    QSize size = presented->preferredContentSize();
    if (size.isEmpty()) {
        size = QSize(540, 620);
    }
    size = size.boundedTo(bounds.size() - QSize(40, 40));
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(bounds.center());
    return frame;
}

void PresentationRecord::layout()
{
    if (host.isNull()) {
        return;
    }
    if (!dimming.isNull()) {
        dimming->setGeometry(host->rect());
    }
    if (!popover.isNull()) {
        QWidget* source = presented->popoverOptions().sourceView.data();
        QRect sourceRect = presented->popoverOptions().sourceRect;
        if (source != nullptr && sourceRect.isEmpty()) {
            sourceRect = source->rect();
        }
        const QRect sourceInHost = source != nullptr
            ? QRect(source->mapTo(host.data(), sourceRect.topLeft()), sourceRect.size())
            : QRect(host->rect().center(), QSize(1, 1));
        QSize size = presented->preferredContentSize();
        if (size.isEmpty()) {
            size = QSize(320, 320);
        }
        const int arrows = presented->popoverOptions().permittedArrowDirections;
        QRect bounds = host->rect();
        popover->place(sourceInHost, bounds, size, arrows);
        for (const auto& avoided : presented->popoverOptions().avoidedViews) {
            if (avoided.isNull() || !avoided->isVisible()) {
                continue;
            }
            const QRect taken(host->mapFromGlobal(avoided->mapToGlobal(QPoint(0, 0))), avoided->size());
            if (!popover->geometry().intersects(taken)) {
                continue;
            }
            if (taken.left() > sourceInHost.center().x()) {
                bounds.setRight(std::min(bounds.right(), taken.left() - 1));
            } else if (taken.right() < sourceInHost.center().x()) {
                bounds.setLeft(std::max(bounds.left(), taken.right() + 1));
            }
            popover->place(sourceInHost, bounds, size, arrows);
        }
        return;
    }
    if (!container.isNull() && !animation.isRunning()) {
        container->setGeometry(finalFrame());
    }
}

void Presenter::finishDismissal(const std::shared_ptr<PresentationRecord>& record, std::vector<Completion>& completions)
{
    record->keyboardKeeper.reset();
    record->shortcutGate.reset();
    ViewController* presenter = record->presenter;
    const auto presented = record->presented;
    presented->endAppearanceTransition();
    if (presented->isViewLoaded()) {
        presented->view()->hide();
        presented->view()->setParent(nullptr);
    }
    presented->presenting_ = nullptr;
    if (presenter->presentation_ == record) {
        presenter->presentation_.reset();
    }
    // Only now, so that a screen presenting from its viewDidAppear presents from itself, not from the screen
    // that is going away.
    if (record->style == PresentationStyle::fullScreen) {
        presenter->endAppearanceTransition();
    }
    // The keys go back where they were before the screen came.
    if (QWidget* previous = record->previousFocus.data(); previous != nullptr && previous->isVisible()) {
        previous->setFocus(Qt::OtherFocusReason);
    }
    // The record's destructor removes its widgets.
    for (auto& completion : completions) {
        completion();
    }
}

void Presenter::present(
    ViewController& from, const std::shared_ptr<ViewController>& controller, bool animated, Completion completion)
{
    ViewController* presenter = rootAncestor(from);
    while (presenter->presentation_) {
        if (presenter->presentation_->animation.isRunning()) {
            presenter->presentation_->animation.finishNow();
        }
        if (!presenter->presentation_) {
            break;
        }
        presenter = presenter->presentation_->presented.get();
    }
    WindowHost* host = presenter->windowHost();
    if (!controller || host == nullptr || controller->presenting_ != nullptr
        || controller->parentViewController() != nullptr) {
        std::cerr << "ERROR PRESENTING: " << (host == nullptr ? "the presenter is in no window" : "already shown")
                  << '\n';
        return;
    }

    auto record = std::make_shared<PresentationRecord>();
    record->presenter = presenter;
    record->presented = controller;
    record->host = host;
    record->style = controller->modalPresentationStyle();
    if (record->style == PresentationStyle::popover
        && host->traitCollection().horizontalSizeClass == SizeClass::compact) {
        const auto& adapt = controller->popoverOptions().adaptivePresentationStyle;
        const auto answer = adapt ? adapt(host->traitCollection()) : std::nullopt;
        record->style = !answer                  ? PresentationStyle::fullScreen
            : *answer == PresentationStyle::none ? PresentationStyle::popover
                                                 : *answer;
    }
    record->previousFocus = keysBefore(*controller, record->style, *host);
    presenter->presentation_ = record;
    controller->presenting_ = presenter;
    controller->applyTraitCollection(host->traitCollection());

    QWidget* view = controller->view();
    if (record->style == PresentationStyle::pageSheet || record->style == PresentationStyle::formSheet) {
        auto* dimming = new DimmingView(host);
        dimming->setGeometry(host->rect());
        dimming->show();
        dimming->raise();
        record->dimming = dimming;
    }
    if (record->style == PresentationStyle::popover) {
        auto* frame = new PopoverFrame(host);
        frame->setBackground(controller->popoverOptions().backgroundColor);
        frame->setContent(view);
        record->popover = frame;
        record->layout();
        frame->show();
        frame->raise();
        auto filter = std::make_unique<OutsideClickFilter>(record);
        qApp->installEventFilter(filter.get());
        record->outsideClickFilter = std::move(filter);
        if (const auto& avoided = controller->popoverOptions().avoidedViews; !avoided.empty()) {
            auto watcher = std::make_unique<AvoidedViewsWatcher>(record);
            for (const auto& view : avoided) {
                if (!view.isNull()) {
                    view->installEventFilter(watcher.get());
                }
            }
            record->avoidedViewsWatcher = std::move(watcher);
        }
    } else {
        const bool sheet = isSheet(record->style);
        const bool opaque = sheet || record->style == PresentationStyle::fullScreen;
        auto* container = new PresentationSurface(host, opaque, sheet ? sheetCornerRadius : 0,
            [weak = std::weak_ptr<PresentationRecord>(record)] { return answerEscape(weak); });
        auto* layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        view->show();
        record->container = container;
        container->setGeometry(record->finalFrame());
        container->show();
        container->raise();
    }
    record->keyboardKeeper = std::make_unique<KeyboardKeeper>(record);
    record->shortcutGate = std::make_unique<ShortcutGate>(record);

    controller->beginAppearanceTransition(true, animated);
    if (record->style == PresentationStyle::fullScreen) {
        presenter->beginAppearanceTransition(false, animated);
    }
    std::weak_ptr<PresentationRecord> weak = record;
    auto finished = [weak, completion](bool completed) {
        const auto current = weak.lock();
        if (!current) {
            completion();
            return;
        }
        if (!completed) {
            // A cancelled custom presentation: everything goes back.
            current->presented->beginAppearanceTransition(false, false);
            if (current->style == PresentationStyle::fullScreen) {
                current->presenter->beginAppearanceTransition(true, false);
            }
            std::vector<Completion> completions { completion };
            finishDismissal(current, completions);
            return;
        }
        current->presented->endAppearanceTransition();
        if (current->style == PresentationStyle::fullScreen) {
            current->presenter->endAppearanceTransition();
        }
        current->layout();
        giveKeysTo(*current);
        completion();
    };

    if (auto delegate = controller->transitioningDelegate(); delegate && record->style != PresentationStyle::popover) {
        if (auto transition = delegate->animationControllerForPresented(*controller, *presenter)) {
            record->customTransition = transition;
            record->transitionContext = std::make_unique<RecordTransitionContext>(*record, true, animated, finished);
            transition->animateTransition(*record->transitionContext);
            return;
        }
    }
    if (!animated) {
        finished(true);
        return;
    }
    if (!record->popover.isNull()) {
        // A popover appears where it is; the dimming-free overlay needs no slide.
        finished(true);
        return;
    }
    const QRect target = record->finalFrame();
    const QRect start = target.translated(0, host->height() - target.top());
    record->container->setGeometry(start);
    if (auto* veil = static_cast<DimmingView*>(record->dimming.data())) {
        veil->setLevel(0.0);
    }
    QPointer<QWidget> container = record->container;
    QPointer<QWidget> dimming = record->dimming;
    record->animation = Animator::animate(
        Timing { slideDuration, Easing::easeOut, std::nullopt, std::chrono::milliseconds(0) },
        [container, dimming, start, target](double progress) {
            if (!container.isNull()) {
                container->move(start.x(), static_cast<int>(start.y() + (target.y() - start.y()) * progress));
            }
            if (auto* veil = static_cast<DimmingView*>(dimming.data())) {
                veil->setLevel(progress);
            }
        },
        [finished](bool) { finished(true); }, record.get());
}

void Presenter::dismiss(ViewController& from, bool animated, Completion completion)
{
    ViewController* root = rootAncestor(from);
    std::shared_ptr<PresentationRecord> record = root->presentation_;
    if (!record && root->presenting_ != nullptr) {
        record = root->presenting_->presentation_;
    }
    if (!record) {
        completion();
        return;
    }
    if (record->finishing) {
        record->pendingCompletions.push_back(std::move(completion));
        return;
    }
    // What the dismissed screen presents in turn goes first, without animation.
    if (record->presented->presentation_) {
        dismiss(*record->presented, false, Completion());
    }
    if (record->animation.isRunning()) {
        record->animation.finishNow();
    }
    record->finishing = true;
    record->pendingCompletions.push_back(std::move(completion));

    const auto presented = record->presented;
    presented->beginAppearanceTransition(false, animated);
    if (record->style == PresentationStyle::fullScreen) {
        record->presenter->beginAppearanceTransition(true, animated);
    }
    std::weak_ptr<PresentationRecord> weak = record;
    auto finished = [weak](bool completed) {
        const auto current = weak.lock();
        if (!current) {
            return;
        }
        if (!completed) {
            // A cancelled custom dismissal: the screen stays.
            current->finishing = false;
            current->presented->beginAppearanceTransition(true, false);
            current->presented->endAppearanceTransition();
            if (current->style == PresentationStyle::fullScreen) {
                current->presenter->beginAppearanceTransition(false, false);
                current->presenter->endAppearanceTransition();
            }
            auto completions = takePending(*current);
            for (auto& completion : completions) {
                completion();
            }
            return;
        }
        auto completions = takePending(*current);
        finishDismissal(current, completions);
    };

    if (auto delegate = presented->transitioningDelegate(); delegate && record->popover.isNull()) {
        if (auto transition = delegate->animationControllerForDismissed(*presented)) {
            record->customTransition = transition;
            record->transitionContext = std::make_unique<RecordTransitionContext>(*record, false, animated, finished);
            transition->animateTransition(*record->transitionContext);
            return;
        }
    }
    if (!animated || record->host.isNull()) {
        finished(true);
        return;
    }
    QPointer<QWidget> moving = record->popover.isNull() ? record->container.data() : record->popover.data();
    QPointer<QWidget> dimming = record->dimming;
    if (!record->popover.isNull()) {
        record->animation = Animator::animate(
            Timing { fadeDuration, Easing::easeIn, std::nullopt, std::chrono::milliseconds(0) }, {},
            [finished](bool) { finished(true); }, record.get());
        return;
    }
    const QRect start = moving->geometry();
    const int endY = record->host->height();
    record->animation = Animator::animate(
        Timing { slideDuration, Easing::easeIn, std::nullopt, std::chrono::milliseconds(0) },
        [moving, dimming, start, endY](double progress) {
            if (!moving.isNull()) {
                moving->move(start.x(), static_cast<int>(start.y() + (endY - start.y()) * progress));
            }
            if (auto* veil = static_cast<DimmingView*>(dimming.data())) {
                veil->setLevel(1.0 - progress);
            }
        },
        [finished](bool) { finished(true); }, record.get());
}

ViewController* Presenter::presentedOf(const ViewController& controller)
{
    const ViewController* root = &controller;
    while (root->parentViewController() != nullptr) {
        root = root->parentViewController();
    }
    return root->presentation_ ? root->presentation_->presented.get() : nullptr;
}

std::optional<ArrowDirection> Presenter::popoverArrowDirectionOf(const ViewController& controller)
{
    const ViewController* root = &controller;
    while (root->parentViewController() != nullptr) {
        root = root->parentViewController();
    }
    if (root->presenting_ == nullptr) {
        return std::nullopt;
    }
    const ViewController* presenter = root->presenting_;
    while (presenter->parentViewController() != nullptr) {
        presenter = presenter->parentViewController();
    }
    const auto& record = presenter->presentation_;
    if (!record || record->presented.get() != root || record->popover.isNull()) {
        return std::nullopt;
    }
    return record->popover->arrowDirection();
}

void Presenter::tearDown(ViewController& presenter)
{
    if (!presenter.presentation_) {
        return;
    }
    const auto record = presenter.presentation_;
    if (record->presented->presentation_) {
        tearDown(*record->presented);
    }
    record->animation.stop();
    record->presented->beginAppearanceTransition(false, false);
    std::vector<Completion> completions = takePending(*record);
    finishDismissal(record, completions);
}

void Presenter::layoutAll(WindowHost& host)
{
    ViewController* presenter = host.rootViewController();
    while (presenter != nullptr && presenter->presentation_) {
        presenter->presentation_->layout();
        presenter = presenter->presentation_->presented.get();
    }
}

} // namespace platform::ui
