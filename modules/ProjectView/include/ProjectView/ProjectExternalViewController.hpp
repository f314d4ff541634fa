#pragma once

#include <Model/CompositionDocument.hpp>


#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <memory>

namespace metal_globals {
class RenderableMTKView;
}

namespace project_view {

// What an external display shows of the open project: black, with one GPU view at the canvas's aspect ratio,
// as large as fits and centred. It draws nothing itself: the project's canvas mirrors each frame into it.
class ProjectExternalViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    // Keeps a copy of the document; its canvas ratio is taken when the view loads.
    explicit ProjectExternalViewController(const model::CompositionDocument& compositionDocument);
    ~ProjectExternalViewController() override;

    // The view the canvas mirrors into (set it as the canvas view's external view).
    [[nodiscard]] metal_globals::RenderableMTKView* metalView() const;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void layOut();

    QPointer<metal_globals::RenderableMTKView> _metalView;
    model::CompositionDocument _compositionDocument;
    // Canvas height over width, fixed when the view loads.
    double heightToWidth_ = 1;
};

} // namespace project_view
