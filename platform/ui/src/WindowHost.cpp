#include <platform/ui/ViewController.hpp>
#include <platform/ui/WindowHost.hpp>

#include "FocusTrail.hpp"
#include "Presenter.hpp"

#include <QEvent>
#include <QResizeEvent>

namespace platform::ui {

WindowHost::WindowHost(QWidget* parent)
    : QWidget(parent)
{
    traits_ = traitsForWindowSize(size(), appearanceOf(palette()));
    new FocusTrail(*this);
}

WindowHost::~WindowHost()
{
    if (root_) {
        Presenter::tearDown(*root_);
        if (root_->isViewLoaded()) {
            root_->view()->setParent(nullptr);
        }
    }
}

void WindowHost::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (root_) {
        Presenter::tearDown(*root_);
        if (isVisible()) {
            root_->beginAppearanceTransition(false, false);
            root_->endAppearanceTransition();
        }
        root_->view()->hide();
        root_->view()->setParent(nullptr);
    }
    root_ = std::move(controller);
    if (!root_) {
        return;
    }
    root_->applyTraitCollection(traits_);
    QWidget* view = root_->view();
    view->setParent(this);
    view->setGeometry(rect());
    view->lower();
    view->show();
    if (isVisible()) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

ViewController* WindowHost::topViewController() const
{
    ViewController* top = root_.get();
    while (top != nullptr && top->presentedViewController() != nullptr) {
        top = top->presentedViewController();
    }
    return top;
}

WindowHost* WindowHost::of(const QWidget* widget)
{
    for (const QWidget* current = widget; current != nullptr; current = current->parentWidget()) {
        if (auto* host = qobject_cast<WindowHost*>(const_cast<QWidget*>(current))) {
            return host;
        }
    }
    return nullptr;
}

void WindowHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (root_) {
        root_->view()->setGeometry(rect());
    }
    updateTraits();
    Presenter::layoutAll(*this);
    emit layoutChanged();
}

void WindowHost::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTraits();
    if (root_) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

void WindowHost::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (root_) {
        root_->beginAppearanceTransition(false, false);
        root_->endAppearanceTransition();
    }
}

void WindowHost::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        updateTraits();
    }
}

void WindowHost::updateTraits()
{
    traits_ = traitsForWindowSize(size(), appearanceOf(palette()));
    if (root_) {
        root_->applyTraitCollection(traits_);
    }
}

} // namespace platform::ui
