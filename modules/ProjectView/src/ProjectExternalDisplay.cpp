#include "ProjectView/ProjectExternalDisplay.hpp"

#include <MetalGlobals/RenderableMTKView.hpp>

#include <QVBoxLayout>

#include <algorithm>

namespace project_view {

ProjectExternalDisplay::ProjectExternalDisplay(ScreenSource& screens, metal_globals::RenderableMTKView& canvasView,
    std::function<model::CompositionDocument()> currentDocument, std::function<bool()> isOnTop)
    : screens_(screens)
    , canvasView_(&canvasView)
    , currentDocument_(std::move(currentDocument))
    , isOnTop_(std::move(isOnTop))
{
}

ProjectExternalDisplay::~ProjectExternalDisplay()
{
    QObject::disconnect(added_);
    QObject::disconnect(removed_);
    disconnectExternalScreen();
}

void ProjectExternalDisplay::connectAtFirstAppearance()
{
    const auto displays = screens_.displays();
    if (displays.size() > 1) {
        connectExternalScreen(displays[1]);
    }
    observeScreens();
}

void ProjectExternalDisplay::observeScreens()
{
    if (added_) {
        return;
    }
    added_ = QObject::connect(&screens_, &ScreenSource::displayAdded, [this](const ScreenSource::Display& display) {
        if (!externalWindow_) {
            connectExternalScreen(display);
        }
    });
    removed_ = QObject::connect(&screens_, &ScreenSource::displayRemoved, [this](const ScreenSource::Display&) {
        if (!externalWindow_ || !display_) {
            return;
        }
        const auto displays = screens_.displays();
        if (std::find(displays.begin(), displays.end(), *display_) == displays.end()) {
            disconnectExternalScreen();
        }
    });
}

void ProjectExternalDisplay::connectExternalScreen(const ScreenSource::Display& display)
{
    disconnectExternalScreen();
    externalViewController_ = std::make_shared<ProjectExternalViewController>(currentDocument_());
    externalWindow_ = std::make_unique<QWidget>();
    externalWindow_->setWindowTitle(QStringLiteral("plumo3"));
    auto* layout = new QVBoxLayout(externalWindow_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(externalViewController_->view());
    if (display.screen) {
        externalWindow_->setScreen(display.screen);
    }
    externalWindow_->setGeometry(display.geometry);
    display_ = display;
    if (canvasView_) {
        canvasView_->externalView = externalViewController_->metalView();
    }
    updateVisibility();
}

void ProjectExternalDisplay::disconnectExternalScreen()
{
    if (externalWindow_) {
        externalWindow_->hide();
    }
    if (canvasView_) {
        canvasView_->externalView = nullptr;
    }
    externalWindow_.reset();
    externalViewController_.reset();
    display_.reset();
}

void ProjectExternalDisplay::updateVisibility()
{
    if (!externalWindow_) {
        return;
    }
    if (isOnTop_ && isOnTop_()) {
        // A real display is filled; a display without a screen (a test's) keeps its geometry.
        if (display_ && display_->screen) {
            externalWindow_->showFullScreen();
        } else {
            externalWindow_->show();
        }
    } else {
        externalWindow_->hide();
    }
}

} // namespace project_view
