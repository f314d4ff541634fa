#pragma once

#include <App/Application.hpp>

#include <gtest/gtest.h>

#include <QString>

#include <memory>

namespace app_feature {
class MainNavigationController;
}
namespace gallery_view {
class GalleryViewController;
}

namespace app_test {

// Whether this test process was started by another test to run the application (runInProcessOfItsOwn); the tests
// meant for such a process skip everywhere else.
[[nodiscard]] bool isProcessOfItsOwn();

// Runs the tests that `filter` names in a process of its own with its folders under `home`: a success when that
// process exits with 0 after passing one test, a failure carrying its output otherwise.
[[nodiscard]] ::testing::AssertionResult passesInProcessOfItsOwn(const QString& filter, const QString& home);

// The application started as its entry point starts it (its identity, then the launch with this process's
// arguments), in a test process of its own.
class ApplicationOfItsOwn {
public:
    ApplicationOfItsOwn();

    [[nodiscard]] app::MainWindow& window() const;
    [[nodiscard]] app_feature::MainNavigationController& navigation() const;
    [[nodiscard]] gallery_view::GalleryViewController& gallery() const;

    // Shows the window active and passes the very first start's welcome with "later", which leaves the gallery in
    // front; false when either does not happen.
    [[nodiscard]] bool showPastTheWelcome() const;

private:
    std::unique_ptr<app::RunningApplication> running_;
};

} // namespace app_test
