#pragma once

#include <platform/async/Promise.hpp>
#include <platform/reactive/Disposable.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/LayoutAnchor.hpp>
#include <platform/ui/SwipeGestureRecognizer.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>
#include <QSize>

#include <memory>

namespace common {

// The base of the sliding tool-property panels: a rounded, translucent panel of a preferred size that slides
// up from below an anchor of its parent screen and away again. Subclasses lay their controls out in
// `contentView`. A downward swipe on the panel hides it.
class ToolPropertiesViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    static constexpr int cornerRadius = 8;
    static constexpr int safeAreaMargin = 6;
    static constexpr int anchorGap = 8;
    static constexpr std::chrono::milliseconds slideDuration { 250 };

    explicit ToolPropertiesViewController(const QSize& viewSize);
    ~ToolPropertiesViewController() override;

    QWidget* contentView() const { return contentView_.data(); }
    bool isVisible() const { return visible_; }

    // Adds the panel to `parent` with its view just above `above`, centred on `centerX` (as far as the
    // parent's safe area allows, 6 points in from either side), and slides it up to 8 points above
    // `bottom`. Does nothing while the panel is visible.
    void show(platform::ui::ViewController& parent, QWidget* above, platform::ui::XAxisAnchor centerX,
        platform::ui::YAxisAnchor bottom);
    // Slides the panel down by its height and takes it from its parent; fulfilled when it is gone, at once when
    // it is not visible. Subclasses may do more first.
    virtual platform::async::Promise<void> hide();
    // Takes the panel from its parent at once.
    void detach();
    // A new size for the panel; animated, the panel grows or shrinks in place.
    void setPreferredContentSize(const QSize& size, bool animated = false);

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The panel's frame in its parent's view with its bottom `lift` points above the bottom anchor.
    QRect frameAt(int lift) const;
    void placeAt(int lift);

    // Owned by the panel's view once that exists.
    QPointer<QWidget> contentView_;
    bool visible_ = false;
    QPointer<QWidget> parentView_;
    platform::ui::XAxisAnchor centerX_;
    platform::ui::YAxisAnchor bottom_;
    // How far the panel's bottom is above the anchor now; it slides between -height and +8.
    int lift_ = 0;
    platform::ui::Animation slide_;
    std::unique_ptr<platform::ui::SwipeGestureRecognizer> swipeDown_;
};

} // namespace common
