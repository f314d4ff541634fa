#pragma once

#include <platform/ui/ViewController.hpp>

#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>

namespace record {

// Holds a finished recording's preview: its canvas, as large as fits at the output's width-to-height ratio and
// centred on a backdrop, above its toolbar, a strip 60 points high. The floating tutorial player docks against
// the backdrop while the preview shows and stays in front of what the preview presents.
class PreviewViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    static constexpr int toolbarHeight = 60;

    // `widthToHeightRatio` must be positive and finite.
    PreviewViewController(std::shared_ptr<platform::ui::ViewController> toolbarViewController,
        std::shared_ptr<platform::ui::ViewController> canvasViewController, double widthToHeightRatio);
    ~PreviewViewController() override;

    // The largest rectangle of the ratio that fits in `backdrop`, centred in it.
    [[nodiscard]] static QRect fittedCanvasRect(QSize backdrop, double widthToHeightRatio);

    // A desktop is never a pad: the status bar question does not arise.
    [[nodiscard]] static bool prefersStatusBarHidden() { return false; }

    void presentRaisingFloatingPlayer(const std::shared_ptr<platform::ui::ViewController>& controller, bool animated,
        std::function<void()> completion = {});

    [[nodiscard]] QWidget* containerView() const { return _containerView; }
    [[nodiscard]] const std::shared_ptr<platform::ui::ViewController>& toolbarViewController() const
    {
        return _toolbarViewController;
    }
    [[nodiscard]] const std::shared_ptr<platform::ui::ViewController>& canvasViewController() const
    {
        return _canvasViewController;
    }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void layOut();

    QPointer<QWidget> _containerView;
    std::shared_ptr<platform::ui::ViewController> _toolbarViewController;
    std::shared_ptr<platform::ui::ViewController> _canvasViewController;
    double _widthToHeightRatio;
};

} // namespace record
