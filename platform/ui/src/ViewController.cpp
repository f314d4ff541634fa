#include <platform/ui/NavigationController.hpp>
#include <platform/ui/ViewController.hpp>
#include <platform/ui/WindowHost.hpp>

#include "Presenter.hpp"

#include <QLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::ui {

ViewController::ViewController() = default;

ViewController::~ViewController()
{
    if (presentation_) {
        Presenter::tearDown(*this);
    }
    for (const auto& child : children_) {
        child->parent_ = nullptr;
    }
    // The children's views sit in this view: the children go first, while their views still stand, so that none
    // of them meets its own view already deleted with this one.
    std::vector<std::shared_ptr<ViewController>> leaving;
    leaving.swap(children_);
    leaving.clear();
    for (const auto* items : { &leadingBarItems_, &trailingBarItems_ }) {
        for (const auto& item : *items) {
            delete item.data();
        }
    }
    // The view may sit in another screen's widget tree; take it out so nothing refers to it later.
    if (!viewBeingDestroyed_) {
        delete view_.data();
    }
}

void ViewController::setNavigationBarItems(std::vector<QWidget*> leading, std::vector<QWidget*> trailing)
{
    for (const auto* items : { &leadingBarItems_, &trailingBarItems_ }) {
        for (const auto& item : *items) {
            delete item.data();
        }
    }
    leadingBarItems_.assign(leading.begin(), leading.end());
    trailingBarItems_.assign(trailing.begin(), trailing.end());
    if (auto* navigation = navigationController()) {
        navigation->updateNavigationBar();
    }
}

QWidget* ViewController::view()
{
    if (view_.isNull()) {
        std::unique_ptr<QWidget> made = loadView();
        view_ = made.release();
        // The connection cannot outlive this controller, which deletes its view when it goes.
        viewBeingDestroyed_ = false;
        QObject::connect(view_.data(), &QObject::destroyed, [this] { viewBeingDestroyed_ = true; });
        viewDidLoad();
    }
    return view_.data();
}

std::unique_ptr<QWidget> ViewController::loadView()
{
    return std::make_unique<QWidget>();
}

void ViewController::setTitle(const QString& title)
{
    title_ = title;
    if (auto* navigation = navigationController()) {
        navigation->updateNavigationBar();
    }
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    view();
    if (appearing) {
        if (appearanceState_ == AppearanceState::appearing || appearanceState_ == AppearanceState::appeared) {
            return;
        }
        appearanceState_ = AppearanceState::appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearanceState_ == AppearanceState::disappearing || appearanceState_ == AppearanceState::disappeared) {
            return;
        }
        appearanceState_ = AppearanceState::disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    if (forwardsAppearanceToChildren()) {
        forwardAppearance(appearing, animated);
    }
}

void ViewController::endAppearanceTransition()
{
    if (appearanceState_ == AppearanceState::appearing) {
        appearanceState_ = AppearanceState::appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearanceState_ == AppearanceState::disappearing) {
        appearanceState_ = AppearanceState::disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    if (forwardsAppearanceToChildren()) {
        forwardAppearanceEnd();
    }
}

void ViewController::forwardAppearance(bool appearing, bool animated)
{
    // A copy: callbacks may add or remove children.
    const auto children = children_;
    for (const auto& child : children) {
        if (child->isViewLoaded() && child->view()->parentWidget() != nullptr && !child->view()->isHidden()) {
            child->beginAppearanceTransition(appearing, animated);
        }
    }
}

void ViewController::forwardAppearanceEnd()
{
    const auto children = children_;
    for (const auto& child : children) {
        child->endAppearanceTransition();
    }
}

void ViewController::addChild(const std::shared_ptr<ViewController>& child)
{
    if (!child || child.get() == this || child->parent_ == this) {
        return;
    }
    if (child->parent_ != nullptr) {
        child->removeFromParent();
    }
    child->willMoveToParent(this);
    children_.push_back(child);
    child->parent_ = this;
    child->applyTraitCollection(traits_);
}

void ViewController::removeFromParent()
{
    ViewController* parent = parent_;
    if (parent == nullptr) {
        return;
    }
    // Keep this screen alive until the end even if the parent held the last reference.
    const auto self = shared_from_this();
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    parent_ = nullptr;
    didMoveToParent(nullptr);
}

void ViewController::embedChild(const std::shared_ptr<ViewController>& child, QWidget* container)
{
    addChild(child);
    QWidget* childView = child->view();
    if (container->layout() != nullptr) {
        container->layout()->addWidget(childView);
    } else {
        childView->setParent(container);
        childView->setGeometry(container->rect());
    }
    childView->show();
    child->didMoveToParent(this);
    if (appearanceState_ == AppearanceState::appeared || appearanceState_ == AppearanceState::appearing) {
        child->beginAppearanceTransition(true, false);
        if (appearanceState_ == AppearanceState::appeared) {
            child->endAppearanceTransition();
        }
    }
}

void ViewController::unembedFromParent()
{
    if (parent_ == nullptr) {
        return;
    }
    const auto self = shared_from_this();
    willMoveToParent(nullptr);
    beginAppearanceTransition(false, false);
    endAppearanceTransition();
    if (isViewLoaded()) {
        view_->hide();
        view_->setParent(nullptr);
    }
    removeFromParent();
}

NavigationController* ViewController::navigationController() const
{
    for (ViewController* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
        if (auto* navigation = qobject_cast<NavigationController*>(ancestor)) {
            return navigation;
        }
    }
    return nullptr;
}

void ViewController::setPreferredContentSize(const QSize& size)
{
    if (size == preferredContentSize_) {
        return;
    }
    preferredContentSize_ = size;
    if (parent_ != nullptr) {
        parent_->preferredContentSizeDidChange(*this);
    }
    emit preferredContentSizeChanged(size);
}

void ViewController::applyTraitCollection(const TraitCollection& traits)
{
    const TraitCollection previous = traits_;
    traits_ = traits;
    if (previous != traits) {
        traitCollectionDidChange(previous);
    }
    const auto children = children_;
    for (const auto& child : children) {
        child->applyTraitCollection(traits);
    }
    for (ViewController* held : heldControllers()) {
        held->applyTraitCollection(traits);
    }
    if (ViewController* presented = presentedViewController()) {
        presented->applyTraitCollection(traits);
    }
}

void ViewController::present(
    const std::shared_ptr<ViewController>& controller, bool animated, std::function<void()> completion)
{
    Presenter::present(*this, controller, animated, Completion(std::move(completion)));
}

void ViewController::dismiss(bool animated, std::function<void()> completion)
{
    Presenter::dismiss(*this, animated, Completion(std::move(completion)));
}

ViewController* ViewController::presentedViewController() const
{
    return Presenter::presentedOf(*this);
}

std::optional<ArrowDirection> ViewController::popoverArrowDirection() const
{
    return Presenter::popoverArrowDirectionOf(*this);
}

WindowHost* ViewController::windowHost() const
{
    if (view_.isNull()) {
        return nullptr;
    }
    return WindowHost::of(view_.data());
}

} // namespace platform::ui
