#pragma once

#include <AppSettingsView/AppSettingsEnvironment.hpp>

#include "CameraSets.hpp"
#include "SandboxedSettings.hpp"

#include <OptionsView/OptionsTableViewCell.hpp>
#include <OptionsView/OptionsTableViewController.hpp>
#include <OptionsView/SettingsTable.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace app_settings_view::testing {

inline bool waitFor(const std::function<bool()>& condition)
{
    return platform::async::MainQueue::runUntil(condition, std::chrono::seconds(30));
}

// A window whose root screen presents the settings, sandboxed settings and a set of cameras.
class SettingsScreenFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = std::make_shared<platform::ui::ViewController>();
        host.setRootViewController(root);
        host.resize(900, 760);
        ASSERT_TRUE(platform::testing::showActive(host));
    }

    AppSettingsEnvironment environment(bool hevc = false)
    {
        AppSettingsEnvironment made;
        made.settings = &sandbox.settings;
        made.cameras = &cameras;
        made.isHEVCExportAvailable = hevc;
        made.canWriteHEIC = true;
        made.version = QString("3.2");
        made.build = QString("3.2.145");
        made.whatsNew = [this]() -> std::shared_ptr<platform::ui::ViewController> {
            ++whatsNewCalls;
            return book;
        };
        return made;
    }

    platform::ui::NavigationController* navigation() const
    {
        return dynamic_cast<platform::ui::NavigationController*>(root->presentedViewController());
    }

    platform::ui::ViewController* top() const { return navigation() ? navigation()->topViewController() : nullptr; }

    template <class Screen> Screen* waitForTop()
    {
        Screen* found = nullptr;
        waitFor([&] {
            found = dynamic_cast<Screen*>(top());
            return found != nullptr && found->appearanceState() == platform::ui::ViewController::AppearanceState::appeared;
        });
        return found;
    }

    // Clicks the row and waits for the option list it opens.
    options_view::OptionsTableViewController* openList(options_view::SettingsTable& table, int section, int row)
    {
        QTest::mouseClick(table.row(section, row), Qt::LeftButton);
        return waitForTop<options_view::OptionsTableViewController>();
    }

    static QStringList shownOptions(const options_view::OptionsTableViewController& list)
    {
        QStringList texts;
        for (int row = 0; row < list.tableView()->rowCount(0); ++row) {
            texts.push_back(list.cellAt(row)->label()->text());
        }
        return texts;
    }

    void closePresentation()
    {
        root->dismiss(false);
        waitFor([this] { return root->presentedViewController() == nullptr; });
    }

    settings_screens_testing::SandboxedSettings sandbox;
    project_settings::CameraDevices cameras = settings_screens_testing::frontAndBack();
    std::shared_ptr<platform::ui::ViewController> book;
    int whatsNewCalls = 0;
    platform::ui::WindowHost host;
    std::shared_ptr<platform::ui::ViewController> root;
};

} // namespace app_settings_view::testing
