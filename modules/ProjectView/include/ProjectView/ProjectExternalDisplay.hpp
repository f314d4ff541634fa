#pragma once

#include <ProjectView/ProjectExternalViewController.hpp>
#include <ProjectView/ScreenSource.hpp>

#include <Model/CompositionDocument.hpp>

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace metal_globals {
class RenderableMTKView;
}

namespace project_view {

// The project canvas on a second display: a window there showing the external screen, into which the canvas
// view mirrors every frame it draws. The window shows only while the project screen is on top.
class ProjectExternalDisplay {
public:
    // `canvasView`: the project canvas; `currentDocument`: the document the external screen is made with;
    // `isOnTop`: whether the project screen is the top screen of its navigation.
    ProjectExternalDisplay(ScreenSource& screens, metal_globals::RenderableMTKView& canvasView,
        std::function<model::CompositionDocument()> currentDocument, std::function<bool()> isOnTop);
    ~ProjectExternalDisplay();
    ProjectExternalDisplay(const ProjectExternalDisplay&) = delete;
    ProjectExternalDisplay& operator=(const ProjectExternalDisplay&) = delete;

    // At the first appearance: connects to the second display when there is one, then follows the displays.
    void connectAtFirstAppearance();
    void connectExternalScreen(const ScreenSource::Display& display);
    void disconnectExternalScreen();
    // Shows the window when the project screen is on top, hides it otherwise.
    void updateVisibility();

    [[nodiscard]] QWidget* externalWindow() const { return externalWindow_.get(); }
    [[nodiscard]] const std::shared_ptr<ProjectExternalViewController>& externalViewController() const
    {
        return externalViewController_;
    }
    [[nodiscard]] const std::optional<ScreenSource::Display>& display() const { return display_; }

private:
    void observeScreens();

    ScreenSource& screens_;
    QPointer<metal_globals::RenderableMTKView> canvasView_;
    std::function<model::CompositionDocument()> currentDocument_;
    std::function<bool()> isOnTop_;
    std::unique_ptr<QWidget> externalWindow_;
    std::shared_ptr<ProjectExternalViewController> externalViewController_;
    std::optional<ScreenSource::Display> display_;
    QMetaObject::Connection added_;
    QMetaObject::Connection removed_;
};

} // namespace project_view
