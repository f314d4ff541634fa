#pragma once

#include <GalleryView/GalleryViewController.hpp>

#include "ProjectValues.hpp"
#include "Sandbox.hpp"

#include <AppSettings/AppSettings.hpp>
#include <Common/LocalizedString.hpp>
#include <Common/NotificationCenter.hpp>
#include <HelpView/HelpSettings.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/settings/UserDefaults.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QApplication>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace gallery_view::testing {

inline bool waitFor(const std::function<bool()>& condition)
{
    return platform::async::MainQueue::runUntil(condition, std::chrono::seconds(30));
}

// Records the projects the gallery opens.
class FakeNavigation : public app_navigation_manager::AppNavigationManager {
public:
    void openComposer(const model::CompositionDocument& document) override { composed.push_back(document); }
    void openProjectView(const model::CompositionDocument& document) override { viewed.push_back(document); }

    std::vector<model::CompositionDocument> composed;
    std::vector<model::CompositionDocument> viewed;
};

// Settings whose stored version says whether this is the first use, a new version or neither.
struct SandboxedSettings {
    enum class Start { firstUse, newVersion, sameVersion };

    explicit SandboxedSettings(Start start)
    {
        if (start != Start::firstUse) {
            defaults.setString(QStringLiteral("appVersion"),
                start == Start::newVersion ? QStringLiteral("3.1") : QStringLiteral("3.2"));
        }
        settings = std::make_unique<app_settings::AppSettings>(defaults, QStringLiteral("3.2"));
    }

    QTemporaryDir folder;
    platform::settings::UserDefaults defaults { folder.filePath(QStringLiteral("settings.ini")) };
    std::unique_ptr<app_settings::AppSettings> settings;
};

// A gallery in a window over a sandboxed store, settings, help settings and notification centre; every
// screen it would present from elsewhere is a plain screen whose making is counted.
class GalleryFixture : public ::testing::Test {
protected:
    explicit GalleryFixture(SandboxedSettings::Start start = SandboxedSettings::Start::sameVersion)
        : settings(start)
    {
    }

    void SetUp() override
    {
        static const bool translated = common::installTranslations(*QCoreApplication::instance());
        (void)translated;
        host.resize(1024, 768);
    }

    void TearDown() override
    {
        if (gallery) {
            gallery->dismiss(false);
        }
    }

    GalleryEnvironment environment()
    {
        GalleryEnvironment made;
        made.packageServices = [this] { return sandbox.services(); };
        made.center = &center;
        made.settings = settings.settings.get();
        made.helpSettings = &helpSettings;
        made.isDemoMode = [this] { return demoMode; };
        made.documentsFolder = [this]() -> std::optional<QString> { return documents; };
        if (withMigration) {
            made.makeMigrationViewController = [this] {
                ++migrationsMade;
                return std::make_shared<platform::ui::ViewController>();
            };
        }
        made.makeHelp = [this](platform::ui::ViewController&) {
            ++helpMade;
            return std::make_shared<platform::ui::ViewController>();
        };
        made.presentSettings = [this](platform::ui::ViewController&) { ++settingsShown; };
        made.whatsNew = [this]() -> std::shared_ptr<platform::ui::ViewController> {
            ++whatsNewMade;
            return std::make_shared<platform::ui::ViewController>();
        };
        made.showOnboardingTutorial = [this](QWidget* referenceView) { onboardingDockedAt = referenceView; };
        made.bringFloatingPlayerToFront = [this] { ++broughtToFront; };
        made.dockFloatingPlayer = [this](QWidget* referenceView) { dockedAt = referenceView; };
        made.chooseImportFile = [this](QWidget*) { return importChoice; };
        made.temporaryFolder = sandbox.path(QStringLiteral("tmp"));
        return made;
    }

    // The gallery shown in the window, with the fake navigation.
    GalleryViewController& show(QSize size = QSize(1024, 768))
    {
        gallery = std::make_shared<GalleryViewController>(environment());
        gallery->appNavigationManager = navigation;
        host.setRootViewController(gallery);
        host.resize(size);
        EXPECT_TRUE(platform::testing::showActive(host));
        waitFor([this] { return gallery->appearanceState() == platform::ui::ViewController::AppearanceState::appeared; });
        QCoreApplication::processEvents();
        return *gallery;
    }

    // A stored project with a title, tags and a picture.
    model::GalleryDocument storeProject(const QString& title, std::optional<QString> tags = std::nullopt,
        std::optional<QByteArray> thumbnail = std::nullopt)
    {
        model::CompositionDocument document = persistent_store_test::documentOf(persistent_store_test::compositionOf({}));
        document.title = title;
        document.tags = std::move(tags);
        return sandbox.storeProject(document, {}, {}, std::move(thumbnail));
    }

    GalleryCollectionViewController& collection() const { return gallery->galleryCollectionViewController(); }

    QStringList shownTitles() const
    {
        QStringList titles;
        for (const model::GalleryDocument& document : collection().filteredDocuments()) {
            titles.append(document.title.value_or(QString()));
        }
        return titles;
    }

    platform::ui::ViewController* presented() const { return gallery->presentedViewController(); }

    corvale_test::Sandbox sandbox;
    SandboxedSettings settings;
    common::NotificationCenter center;
    platform::settings::UserDefaults helpDefaults { sandbox.path(QStringLiteral("help.ini")) };
    help_view::HelpSettings helpSettings { helpDefaults, center };
    std::shared_ptr<FakeNavigation> navigation = std::make_shared<FakeNavigation>();
    std::optional<QString> documents;
    std::optional<QString> importChoice;
    bool withMigration = false;
    bool demoMode = false;
    int migrationsMade = 0;
    int helpMade = 0;
    int settingsShown = 0;
    int whatsNewMade = 0;
    int broughtToFront = 0;
    QWidget* onboardingDockedAt = nullptr;
    QWidget* dockedAt = nullptr;
    platform::ui::WindowHost host;
    std::shared_ptr<GalleryViewController> gallery;
};

} // namespace gallery_view::testing
