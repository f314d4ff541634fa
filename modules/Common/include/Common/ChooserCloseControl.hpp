#pragma once

#include <platform/async/Promise.hpp>

#include <QPointer>
#include <QPushButton>

#include <functional>
#include <memory>

namespace platform::ui {
class SwipeGestureRecognizer;
class ViewController;
} // namespace platform::ui

namespace common {

// Closes the panel a chooser is embedded in; settles once the panel is hidden.
using ChooserCloseCallback = std::function<platform::async::Promise<void>()>;

// The close control of an asset chooser, decided each time the chooser is about to appear. Embedded (its
// navigation controller has a parent): Done and a swipe right call the close callback, and a rejection is
// swallowed. Presented: Cancel dismisses the chooser.
class ChooserCloseControl {
public:
    enum class Setting { embedded, presented };

    explicit ChooserCloseControl(ChooserCloseCallback closeCallback);
    ~ChooserCloseControl();
    ChooserCloseControl(const ChooserCloseControl&) = delete;
    ChooserCloseControl& operator=(const ChooserCloseControl&) = delete;

    [[nodiscard]] static Setting settingOf(const platform::ui::ViewController& screen);

    // Puts a new button into the screen's navigation bar (one swipe recognizer however often) and says which
    // setting the screen is in.
    Setting install(platform::ui::ViewController& screen);
    // Calls the close callback, when there is one.
    void close() const;
    // Escape or Alt+Left, the desktop's swipe right: closes the chooser, embedded or presented, as its button does.
    void closeFromKeys(platform::ui::ViewController& screen) const;

    [[nodiscard]] const ChooserCloseCallback& closeCallback() const { return closeCallback_; }
    [[nodiscard]] QPushButton* button() const { return button_; }

private:
    ChooserCloseCallback closeCallback_;
    QPointer<QPushButton> button_;
    std::unique_ptr<platform::ui::SwipeGestureRecognizer> swipeRight_;
};

} // namespace common
