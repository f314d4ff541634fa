#include <platform/ui/NavigationController.hpp>

#include <platform/ui/Focus.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::ui {

namespace {

constexpr std::chrono::milliseconds slideDuration { 350 };

// Runs a custom push or pop inside the navigation controller's content area.
class NavigationTransitionContext : public TransitionContext {
public:
    NavigationTransitionContext(
        QWidget* container, ViewController* from, ViewController* to, bool animated, std::function<void(bool)> finished)
        : container_(container)
        , from_(from)
        , to_(to)
        , animated_(animated)
        , finished_(std::move(finished))
    {
    }

    QWidget* containerView() const override { return container_; }
    ViewController* fromViewController() const override { return from_; }
    ViewController* toViewController() const override { return to_; }
    QRect finalFrame(const ViewController& controller) const override
    {
        return &controller == to_ ? container_->rect() : QRect();
    }
    bool isAnimated() const override { return animated_; }
    void completeTransition(bool completed) override
    {
        if (auto finished = std::move(finished_)) {
            finished(completed);
        }
    }

private:
    QWidget* container_;
    ViewController* from_;
    ViewController* to_;
    bool animated_;
    std::function<void(bool)> finished_;
};

} // namespace

NavigationController::NavigationController(std::shared_ptr<ViewController> root)
{
    if (root) {
        stack_.push_back(root);
        addChild(root);
    }
}

NavigationController::~NavigationController()
{
    finishRunningTransition();
}

std::unique_ptr<QWidget> NavigationController::loadView()
{
    auto view = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_ = new QWidget(view.get());
    bar_->setFixedHeight(barHeight);
    auto* barLayout = new QHBoxLayout(bar_);
    barLayout->setContentsMargins(8, 0, 8, 0);
    backButton_ = new QToolButton(bar_);
    backButton_->setAutoRaise(true);
    backButton_->setText(QStringLiteral("‹ Back"));
    titleLabel_ = new QLabel(bar_);
    titleLabel_->setAlignment(Qt::AlignCenter);
    QFont titleFont = titleLabel_->font();
    titleFont.setBold(true);
    titleLabel_->setFont(titleFont);
    leadingItems_ = new QWidget(bar_);
    auto* leadingLayout = new QHBoxLayout(leadingItems_);
    leadingLayout->setContentsMargins(0, 0, 0, 0);
    trailingItems_ = new QWidget(bar_);
    auto* trailingLayout = new QHBoxLayout(trailingItems_);
    trailingLayout->setContentsMargins(0, 0, 0, 0);
    // Two sides of equal stretch keep the title centred while the trailing items sit at the bar's edge.
    auto* leadingSide = new QHBoxLayout;
    leadingSide->addWidget(backButton_);
    leadingSide->addWidget(leadingItems_);
    leadingSide->addStretch(1);
    auto* trailingSide = new QHBoxLayout;
    trailingSide->addStretch(1);
    trailingSide->addWidget(trailingItems_);
    barLayout->addLayout(leadingSide, 1);
    barLayout->addWidget(titleLabel_);
    barLayout->addLayout(trailingSide, 1);
    connect(backButton_, &QToolButton::clicked, this, [this] { popViewController(true); });
    content_ = new QWidget(view.get());
    content_->installEventFilter(this);
    layout->addWidget(bar_);
    layout->addWidget(content_, 1);
    bar_->setVisible(!barHidden_);
    if (!stack_.empty()) {
        QWidget* top = stack_.back()->view();
        top->setParent(content_);
        top->show();
    }
    updateNavigationBar();
    return view;
}

QRect NavigationController::contentRect() const
{
    return content_ != nullptr ? content_->rect() : QRect();
}

bool NavigationController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::Resize && !running_.isRunning()) {
        if (ViewController* top = topViewController()) {
            top->view()->setGeometry(contentRect());
        }
    }
    return ViewController::eventFilter(watched, event);
}

void NavigationController::updateNavigationBar()
{
    if (titleLabel_ == nullptr) {
        return;
    }
    const ViewController* top = topViewController();
    titleLabel_->setText(top != nullptr ? top->title() : QString());
    // The bar holds the top screen's items only; the others wait, hidden, in their own screens' keeping.
    for (QWidget* container : { leadingItems_, trailingItems_ }) {
        while (QLayoutItem* item = container->layout()->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                widget->hide();
                widget->setParent(nullptr);
            }
            delete item;
        }
    }
    if (top != nullptr) {
        for (const auto& item : top->leadingBarItems()) {
            if (item) {
                leadingItems_->layout()->addWidget(item);
                item->show();
            }
        }
        // The first trailing item is the outermost.
        const auto& trailing = top->trailingBarItems();
        for (auto item = trailing.rbegin(); item != trailing.rend(); ++item) {
            if (*item) {
                trailingItems_->layout()->addWidget(*item);
                (*item)->show();
            }
        }
    }
    // The bar is laid out already: make it take the new items' sizes now.
    for (QWidget* container : { leadingItems_, trailingItems_ }) {
        container->layout()->activate();
        container->updateGeometry();
    }
    bar_->layout()->activate();
    backButton_->setVisible(stack_.size() > 1);
    if (stack_.size() > 1) {
        const QString previous = stack_[stack_.size() - 2]->title();
        backButton_->setText(QStringLiteral("‹ ") + (previous.isEmpty() ? QStringLiteral("Back") : previous));
    }
}

bool NavigationController::performEscape()
{
    ViewController* top = topViewController();
    return top != nullptr && top->performEscape();
}

void NavigationController::setNavigationBarHidden(bool hidden)
{
    barHidden_ = hidden;
    if (bar_ != nullptr) {
        bar_->setVisible(!hidden);
    }
}

void NavigationController::viewWillAppear(bool animated)
{
    if (ViewController* top = topViewController()) {
        top->beginAppearanceTransition(true, animated);
    }
}

void NavigationController::viewDidAppear(bool)
{
    if (ViewController* top = topViewController()) {
        top->endAppearanceTransition();
    }
}

void NavigationController::viewWillDisappear(bool animated)
{
    if (ViewController* top = topViewController()) {
        top->beginAppearanceTransition(false, animated);
    }
}

void NavigationController::viewDidDisappear(bool)
{
    if (ViewController* top = topViewController()) {
        top->endAppearanceTransition();
    }
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated)
{
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) {
        return;
    }
    finishRunningTransition();
    const auto from = stack_.empty() ? nullptr : stack_.back();
    stack_.push_back(controller);
    addChild(controller);
    transition(from, controller, Operation::push, animated, {});
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated)
{
    finishRunningTransition();
    if (stack_.size() < 2) {
        return nullptr;
    }
    const auto popped = stack_.back();
    stack_.pop_back();
    transition(popped, stack_.back(), Operation::pop, animated, { popped });
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated)
{
    finishRunningTransition();
    if (stack_.size() < 2) {
        return {};
    }
    std::vector<std::shared_ptr<ViewController>> popped(stack_.begin() + 1, stack_.end());
    const auto from = stack_.back();
    stack_.resize(1);
    transition(from, stack_.front(), Operation::pop, animated, popped);
    return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated)
{
    finishRunningTransition();
    controllers.erase(std::remove(controllers.begin(), controllers.end(), nullptr), controllers.end());
    const auto from = stack_.empty() ? nullptr : stack_.back();
    const auto to = controllers.empty() ? nullptr : controllers.back();
    std::vector<std::shared_ptr<ViewController>> leaving;
    for (const auto& old : stack_) {
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end()) {
            leaving.push_back(old);
        }
    }
    const bool wasInStack = std::find(stack_.begin(), stack_.end(), to) != stack_.end();
    stack_ = std::move(controllers);
    for (const auto& controller : stack_) {
        addChild(controller);
    }
    if (from == to) {
        for (const auto& old : leaving) {
            old->removeFromParent();
        }
        updateNavigationBar();
        return;
    }
    transition(from, to, wasInStack ? Operation::pop : Operation::push, animated, leaving);
}

void NavigationController::finishRunningTransition()
{
    if (auto finish = std::move(finishRunning_)) {
        running_.stop();
        finish();
    }
}

void NavigationController::transition(const std::shared_ptr<ViewController>& from,
    const std::shared_ptr<ViewController>& to, Operation operation, bool animated,
    std::vector<std::shared_ptr<ViewController>> leaving)
{
    updateNavigationBar();
    if (!isViewLoaded()) {
        // Nothing shows yet: the stack is all there is to change.
        for (const auto& old : leaving) {
            old->removeFromParent();
        }
        return;
    }
    if (to) {
        // The new screen loads before anything is told of the change.
        to->view();
    }
    const bool onScreen
        = appearanceState() == AppearanceState::appeared || appearanceState() == AppearanceState::appearing;
    if (onScreen) {
        if (from) {
            from->beginAppearanceTransition(false, animated);
        }
        if (to) {
            to->beginAppearanceTransition(true, animated);
        }
    }
    if (to) {
        QWidget* toView = to->view();
        toView->setParent(content_);
        toView->setGeometry(contentRect());
        toView->show();
        if (operation == Operation::push || !from) {
            toView->raise();
        } else {
            toView->stackUnder(from->view());
        }
    }
    const auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    std::weak_ptr<NavigationController> weakSelf = self;
    finishRunning_ = [weakSelf, from, to, leaving, onScreen] {
        const auto navigation = weakSelf.lock();
        // The keys follow the screen that comes up when they were in the stack.
        const bool hadFocus = navigation && holdsFocus(*navigation->view());
        if (from && from != to && from->isViewLoaded()) {
            from->view()->hide();
        }
        if (to && navigation) {
            to->view()->setGeometry(navigation->contentRect());
            if (hadFocus) {
                focusInto(*to->view());
            }
        }
        if (onScreen) {
            if (from) {
                from->endAppearanceTransition();
            }
            if (to) {
                to->endAppearanceTransition();
            }
        }
        for (const auto& old : leaving) {
            if (old->isViewLoaded()) {
                old->view()->setParent(nullptr);
            }
            old->removeFromParent();
        }
    };
    // A late completion of an earlier transition must not finish this one.
    const std::uint64_t serial = ++transitionSerial_;
    const auto finish = [weakSelf, serial](bool) {
        if (const auto navigation = weakSelf.lock(); navigation && navigation->transitionSerial_ == serial) {
            if (auto done = std::move(navigation->finishRunning_)) {
                done();
            }
        }
    };
    if (transitionProvider_ && from && to) {
        if (auto custom = transitionProvider_(operation, *from, *to)) {
            runningContext_
                = std::make_unique<NavigationTransitionContext>(content_, from.get(), to.get(), animated, finish);
            custom->animateTransition(*runningContext_);
            return;
        }
    }
    if (!animated || !from || !to) {
        finish(true);
        return;
    }
    const int width = content_->width();
    QPointer<QWidget> fromView = from->view();
    QPointer<QWidget> toView = to->view();
    const bool push = operation == Operation::push;
    running_ = Animator::animate(
        Timing { slideDuration, Easing::easeInOut, std::nullopt, std::chrono::milliseconds(0) },
        [fromView, toView, width, push](double p) {
            const int trailing = static_cast<int>(width * (push ? 1.0 - p : p));
            const int leading = static_cast<int>(-width / 3.0 * (push ? p : 1.0 - p));
            if (!fromView.isNull()) {
                fromView->move(push ? leading : trailing, 0);
            }
            if (!toView.isNull()) {
                toView->move(push ? trailing : leading, 0);
            }
        },
        finish, this);
}

} // namespace platform::ui
