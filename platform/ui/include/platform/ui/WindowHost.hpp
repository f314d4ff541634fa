#pragma once

#include <platform/ui/Traits.hpp>

#include <QWidget>

#include <memory>

namespace platform::ui {

class ViewController;

// The widget at the root of the main window: it shows the root screen, keeps every presented screen inside
// itself as an overlay, and hands the window's traits (size classes from its size, the appearance from the
// palette) down to all screens.
class WindowHost : public QWidget {
    Q_OBJECT

public:
    explicit WindowHost(QWidget* parent = nullptr);
    ~WindowHost() override;

    void setRootViewController(std::shared_ptr<ViewController> controller);
    ViewController* rootViewController() const { return root_.get(); }
    TraitCollection traitCollection() const { return traits_; }

    // The screen on top: the last presented one, else the root.
    ViewController* topViewController() const;

    // The host whose window holds the widget, if any.
    static WindowHost* of(const QWidget* widget);

signals:
    // After the presentations have been placed for a new size.
    void layoutChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateTraits();

    std::shared_ptr<ViewController> root_;
    TraitCollection traits_;
};

} // namespace platform::ui
