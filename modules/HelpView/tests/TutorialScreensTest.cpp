#include <HelpView/FloatingViewController.hpp>
#include <HelpView/HelpSettings.hpp>
#include <HelpView/TutorialDescriptionViewController.hpp>
#include <HelpView/TutorialIndexCollectionViewController.hpp>

#include "FloatingCardView.hpp"
#include "ProjectFixture.hpp"

#include <CloudKitFacade/CloudKitFacade.hpp>
#include <Common/LocalizedString.hpp>
#include <Common/NotificationCenter.hpp>
#include <DocumentTestFixtures/RecordingDispatch.hpp>
#include <FakeDatabase.hpp>
#include <SampleProjects/SampleProjects.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/cloud/FolderDatabase.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <AppearanceScreenshots.hpp>

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace help_view {
namespace {

using namespace std::chrono_literals;
using platform::cloud::Asset;
using platform::cloud::Record;
using platform::cloud::RecordID;
using platform::network::Connection;

class SwitchableSource final : public platform::network::ReachabilitySource {
public:
    explicit SwitchableSource(Connection* connection)
        : connection_(connection)
    {
    }
    Connection current() const override { return *connection_; }
    void observe(std::function<void()> changed) override { changed_ = std::move(changed); }
    void change(Connection connection)
    {
        *connection_ = connection;
        if (changed_) {
            changed_();
        }
    }

private:
    Connection* connection_;
    std::function<void()> changed_;
};

struct RecordingNavigation : app_navigation_manager::AppNavigationManager {
    std::vector<model::CompositionDocument> opened;
    void openComposer(const model::CompositionDocument& document) override { opened.push_back(document); }
    void openProjectView(const model::CompositionDocument&) override { }
};

struct HostView : ReferenceViewProvider {
    QWidget* view = nullptr;
    QWidget* referenceView() const override { return view; }
};

QDateTime day(int number)
{
    return QDateTime(QDate(2023, 4, number), QTime(0, 0), Qt::UTC);
}

class TutorialScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files_.isValid() && support_.isValid() && cloud_.isValid());
        host_.resize(1024, 768);
        host_.setRootViewController(root_);
        hostView_->view = root_->view();
        ASSERT_TRUE(platform::testing::showActive(host_));
        store_ = testing::makeStore(support_.path());
    }

    void TearDown() override
    {
        if (auto player = FloatingViewController::current()) {
            player->close();
            clock_.runUntilIdle();
        }
        host_.setRootViewController(nullptr);
    }

    QUrl picture(const QString& name, const QColor& color)
    {
        QImage image(320, 320, QImage::Format_RGB32);
        image.fill(color);
        const QString path = files_.filePath(name);
        EXPECT_TRUE(image.save(path));
        return QUrl::fromLocalFile(path);
    }

    QUrl page(const QString& name)
    {
        QFile file(files_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body><h1>Tutorial</h1></body></html>");
        return QUrl::fromLocalFile(file.fileName());
    }

    Tutorial builtIn(const QString& id, int date, bool withProject)
    {
        Tutorial tutorial;
        tutorial.id = id;
        tutorial.title = id.toUpper();
        tutorial.sortDate = day(date);
        tutorial.imageUrl = picture(id + QStringLiteral(".png"), QColor::fromHsl(date * 40 % 360, 160, 140));
        tutorial.htmlUrl = page(id + QStringLiteral(".html"));
        if (withProject) {
            tutorial.sampleId = id;
        }
        return tutorial;
    }

    std::shared_ptr<TutorialIndexCollectionViewController> presentIndex(std::vector<Tutorial> builtIns)
    {
        database_->subscriptions = std::vector<platform::cloud::Subscription> {};
        manager_ = TutorialManager::make(database_, center_, std::move(builtIns));
        platform::async::MainQueue::drain();
        auto source = std::make_unique<SwitchableSource>(&connection_);
        source_ = source.get();
        auto index = std::make_shared<TutorialIndexCollectionViewController>(*manager_,
            std::make_unique<platform::network::Reachability>(std::move(source)),
            [this] { return setUp(cloudFacade_); });
        index->appNavigationManager = navigation_;
        index->referenceViewProvider = hostView_;
        root_->present(std::make_shared<platform::ui::NavigationController>(index), false);
        clock_.runUntilIdle();
        return index;
    }

    TutorialSetUp setUp(std::shared_ptr<const cloud_kit_facade::CloudKitFacade> facade)
    {
        TutorialSetUp setUp;
        setUp.dispatch = dispatch_;
        setUp.store = store_.get();
        setUp.facade = std::move(facade);
        setUp.applicationSupportDirectory = support_.path();
        setUp.sampleFile
            = [this](const QString& name, const std::optional<QString>& extension) -> std::optional<QString> {
            const QString path = files_.filePath(extension ? name + QLatin1Char('.') + *extension : name);
            return QFile::exists(path) ? std::optional<QString>(path) : std::nullopt;
        };
        return setUp;
    }

    // Runs events and the animation clock until the condition holds (at most a minute).
    bool waitFor(const std::function<bool()>& condition)
    {
        for (int step = 0; step < 3000; ++step) {
            if (condition()) {
                return true;
            }
            platform::async::MainQueue::runUntil(condition, 20ms);
            clock_.advance(16ms);
        }
        return condition();
    }

    void click(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton);
        clock_.runUntilIdle();
    }

    platform::testing::FocusLock focus_;
    QTemporaryDir files_;
    QTemporaryDir support_;
    QTemporaryDir cloud_;
    platform::ui::WindowHost host_;
    std::shared_ptr<platform::ui::ViewController> root_ = std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<HostView> hostView_ = std::make_shared<HostView>();
    std::shared_ptr<RecordingNavigation> navigation_ = std::make_shared<RecordingNavigation>();
    platform::ui::ManualAnimationClock clock_;
    std::shared_ptr<platform::cloud::testing::FakeDatabase> database_
        = std::make_shared<platform::cloud::testing::FakeDatabase>();
    common::NotificationCenter center_;
    std::shared_ptr<TutorialManager> manager_;
    Connection connection_ = Connection::wifi;
    SwitchableSource* source_ = nullptr;
    std::unique_ptr<persistent_store::PersistentStore> store_;
    std::shared_ptr<const codable::ElementKindDispatch> dispatch_
        = std::make_shared<document_test_fixtures::RecordingDispatch>();
    std::shared_ptr<const cloud_kit_facade::CloudKitFacade> cloudFacade_;
};

TEST_F(TutorialScreensTest, TheIndexShowsEveryTutorialAndTheOfflineBanner)
{
    HelpSettings::shared().setTutorial(QStringLiteral("done"), true);
    connection_ = Connection::none;
    const auto index = presentIndex({ builtIn(QStringLiteral("done"), 1, false),
        builtIn(QStringLiteral("keying"), 2, true), builtIn(QStringLiteral("layers"), 3, false),
        builtIn(QStringLiteral("motion"), 4, true), builtIn(QStringLiteral("export"), 5, false) });
    ASSERT_EQ(index->cells().size(), 5U);
    EXPECT_TRUE(index->isHeaderVisible());
    EXPECT_EQ(index->header()->height(), 50);
    EXPECT_TRUE(index->cells()[0]->completedImageView()->isVisible());
    EXPECT_FALSE(index->cells()[1]->completedImageView()->isVisible());
    const auto layout = TutorialIndexLayout::forWidth(index->scrollArea()->viewport()->width(), false);
    EXPECT_EQ(index->cells()[0]->width(), static_cast<int>(layout.itemWidth));
    EXPECT_EQ(index->cells()[0]->height(), static_cast<int>(layout.itemHeight));
    host_.grab().save(platform::testing::artifactPath(QStringLiteral("tutorial-index-offline.png")));

    source_->change(Connection::wifi);
    EXPECT_FALSE(index->isHeaderVisible());
    EXPECT_FALSE(index->header()->isVisible());
    QCoreApplication::processEvents();
    host_.grab().save(platform::testing::artifactPath(QStringLiteral("tutorial-index-online.png")));

    // A tutorial published while the index is open appears at its place.
    Record record(QStringLiteral("Tutorial"), RecordID { QStringLiteral("r1") });
    record.set(QStringLiteral("tutorialId"), QStringLiteral("new"));
    record.set(QStringLiteral("appVersion"), std::int64_t { 1 });
    record.set(
        QStringLiteral("image_ckAsset"), Asset { picture(QStringLiteral("new.png"), Qt::darkCyan).toLocalFile() });
    record.set(QStringLiteral("sortDate"), day(2));
    record.set(QStringLiteral("title"), QStringLiteral("Brand new"));
    record.set(QStringLiteral("version"), std::int64_t { 1 });
    database_->records[QStringLiteral("r1")] = record;
    center_.post(common::NotificationName::tutorialNotificationReceived, nullptr,
        { { common::tutorialNotificationKey.toString(),
            QVariant::fromValue(
                platform::cloud::QueryNotification { platform::cloud::QueryNotification::Reason::recordCreated,
                    RecordID { QStringLiteral("r1") }, QStringLiteral("s") }) } });
    ASSERT_TRUE(platform::async::MainQueue::runUntil([&] { return index->cells().size() == 6; }, 20s));
    EXPECT_EQ(index->cells()[2]->titleLabel()->text(), QStringLiteral("Brand new"));
    HelpSettings::shared().setTutorial(QStringLiteral("done"), false);
}

TEST_F(TutorialScreensTest, APageOnlyTutorialClosesTheIndexAndOpensThePlayer)
{
    const auto index = presentIndex({ builtIn(QStringLiteral("onboarding"), 1, false) });
    click(index->cells()[0]);
    EXPECT_EQ(root_->presentedViewController(), nullptr);
    ASSERT_TRUE(platform::testing::showActive(host_));
    const auto player = FloatingViewController::current();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->tutorialId(), QStringLiteral("onboarding"));
    EXPECT_EQ(player->referenceView(), root_->view());
    EXPECT_EQ(player->position(), FloatingViewPosition::dockedRight());
}

TEST_F(TutorialScreensTest, EscapeClosesTheIndex)
{
    const auto index = presentIndex({ builtIn(QStringLiteral("onboarding"), 1, false) });
    index->view()->setFocus();
    QTest::keyClick(index->view(), Qt::Key_Escape);
    clock_.runUntilIdle();
    EXPECT_EQ(root_->presentedViewController(), nullptr);
}

TEST_F(TutorialScreensTest, ATutorialWithAProjectOpensItsDescription)
{
    const auto index = presentIndex({ builtIn(QStringLiteral("keying"), 1, true) });
    click(index->cells()[0]);
    auto* navigation = index->navigationController();
    ASSERT_EQ(navigation->viewControllers().size(), 2U);
    auto* description = dynamic_cast<TutorialDescriptionViewController*>(navigation->topViewController());
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->tutorial().id, QStringLiteral("keying"));
}

TEST_F(TutorialScreensTest, TheRequiredVersionHidesContinueOnlyForNewerVersions)
{
    struct Case {
        const char* version;
        bool required;
    };
    const Case cases[] = { { "17.0.1", true }, { "17.1", true }, { "18", true }, { "17.0", false }, { "17", false },
        { "16.10", false }, { "16.9", false } };
    for (const auto& [version, required] : cases) {
        Tutorial tutorial = builtIn(QStringLiteral("v"), 1, true);
        tutorial.iosVersion = QString::fromLatin1(version);
        auto description
            = std::make_shared<TutorialDescriptionViewController>(tutorial, std::make_shared<TutorialSetUp>());
        description->view();
        EXPECT_EQ(description->requiredVersionLabel()->isVisibleTo(description->view()), required) << version;
        EXPECT_EQ(description->continueButton()->isVisibleTo(description->view()), !required) << version;
        if (required) {
            EXPECT_EQ(description->requiredVersionLabel()->text(),
                common::localizedString(QStringLiteral("tutorial.requires-version.message"))
                    .arg(QString::fromLatin1(version)));
        }
    }
}

TEST_F(TutorialScreensTest, TheShippedSampleTutorialOpensItsProjectBesideItsPage)
{
    const auto builtIns = TutorialManager::builtInTutorials();
    const auto keying
        = std::find_if(builtIns.begin(), builtIns.end(), [](const Tutorial& t) { return t.sampleId.has_value(); });
    ASSERT_NE(keying, builtIns.end());
    const auto index = presentIndex(builtIns);
    TutorialSetUp shipped = setUp(nullptr);
    shipped.sampleFile = [](const QString& name, const std::optional<QString>& extension) {
        return sample_projects::SampleProjects::resourceBundle().path(name, extension);
    };
    auto description
        = std::make_shared<TutorialDescriptionViewController>(*keying, std::make_shared<TutorialSetUp>(shipped));
    description->appNavigationManager = navigation_;
    index->navigationController()->pushViewController(description, false);
    clock_.runUntilIdle();
    click(description->continueButton());
    ASSERT_TRUE(waitFor([&] { return !navigation_->opened.empty(); }));
    EXPECT_EQ(root_->presentedViewController(), nullptr);
    ASSERT_TRUE(FloatingViewController::current());
    EXPECT_EQ(FloatingViewController::current()->tutorialId(), keying->id);
    EXPECT_EQ(FloatingViewController::current()->position(), FloatingViewPosition::dockedLeft());
}

// A project whose file or one of whose media files is missing is not opened half: the editor stays closed and an
// alert says in the translations' words that the project could not be opened.
TEST_F(TutorialScreensTest, ASampleTutorialThatCannotBeReadiedSaysSoAndOpensNothing)
{
    const Tutorial noProject = builtIn(QStringLiteral("gone"), 1, true);
    const Tutorial noPicture = builtIn(QStringLiteral("broken"), 2, true);
    QFile project(files_.filePath(QStringLiteral("broken.json")));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.write(testing::projectJson(QStringLiteral("missing.png"), QStringLiteral("drawing.data")));
    project.close();
    QFile drawing(files_.filePath(QStringLiteral("drawing.data")));
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.write(testing::drawingData());
    drawing.close();
    for (const Tutorial& tutorial : { noProject, noPicture }) {
        const auto index = presentIndex({ tutorial });
        auto description
            = std::make_shared<TutorialDescriptionViewController>(tutorial, std::make_shared<TutorialSetUp>(setUp({})));
        description->appNavigationManager = navigation_;
        index->navigationController()->pushViewController(description, false);
        clock_.runUntilIdle();
        click(description->continueButton());
        ASSERT_TRUE(waitFor([&] { return description->currentAlert() != nullptr; })) << tutorial.id.toStdString();
        EXPECT_EQ(description->currentAlert()->text(),
            common::localizedString(QStringLiteral("tutorial.open-failure.message")));
        EXPECT_TRUE(navigation_->opened.empty()) << tutorial.id.toStdString();
        EXPECT_FALSE(FloatingViewController::current()) << tutorial.id.toStdString();
        description->currentAlert()->close();
        root_->dismiss(false);
        clock_.runUntilIdle();
    }
}

class CloudTutorialTest : public TutorialScreensTest {
protected:
    // A cloud store with the tutorial "abc" version 3, its project and two asset records.
    void publish(bool withDrawing)
    {
        folderStore_ = std::make_shared<platform::cloud::FolderDatabase>(cloud_.path());
        cloudFacade_ = std::make_shared<cloud_kit_facade::CloudKitFacade>(folderStore_);
        Record tutorial(QStringLiteral("Tutorial"), RecordID { QStringLiteral("t") });
        tutorial.set(QStringLiteral("html_ckAsset"), Asset { page(QStringLiteral("index.html")).toLocalFile() });
        tutorial.set(QStringLiteral("projectRecordName"), QStringLiteral("p"));
        folderStore_->saveRecord(tutorial);
        Record project(QStringLiteral("Project"), RecordID { QStringLiteral("p") });
        project.set(QStringLiteral("document_json"),
            QString::fromUtf8(testing::projectJson(QStringLiteral("picture.png"), QStringLiteral("drawing.data"))));
        project.set(QStringLiteral("assetRecordNames"), QStringList { QStringLiteral("a1"), QStringLiteral("a2") });
        folderStore_->saveRecord(project);
        Record pictureRecord(QStringLiteral("Asset"), RecordID { QStringLiteral("a1") });
        pictureRecord.set(QStringLiteral("name"), QStringLiteral("picture.png"));
        pictureRecord.set(
            QStringLiteral("data_ckAsset"), Asset { picture(QStringLiteral("picture.png"), Qt::green).toLocalFile() });
        folderStore_->saveRecord(pictureRecord);
        if (withDrawing) {
            QFile data(files_.filePath(QStringLiteral("drawing.data")));
            EXPECT_TRUE(data.open(QIODevice::WriteOnly));
            data.write(testing::drawingData());
            data.close();
            Record drawingRecord(QStringLiteral("Asset"), RecordID { QStringLiteral("a2") });
            drawingRecord.set(QStringLiteral("name"), QStringLiteral("drawing.data"));
            drawingRecord.set(QStringLiteral("data_ckAsset"), Asset { data.fileName() });
            folderStore_->saveRecord(drawingRecord);
        } else {
            folderStore_->deleteRecord(RecordID { QStringLiteral("a2") });
        }
    }

    Tutorial cloudTutorial(const QString& id = QStringLiteral("abc"))
    {
        Tutorial tutorial;
        tutorial.id = id;
        tutorial.title = QStringLiteral("Keying outdoors");
        tutorial.description = QStringLiteral("Film against a green wall and key it out.");
        tutorial.sortDate = day(1);
        tutorial.version = 3;
        tutorial.imageUrl = picture(QStringLiteral("cloud.png"), QColor(230, 26, 128));
        tutorial.projectRecordName = QStringLiteral("p");
        tutorial.recordName = QStringLiteral("t");
        return tutorial;
    }

    // The index with the description of the tutorial pushed on it.
    std::shared_ptr<TutorialDescriptionViewController> describe(const Tutorial& tutorial)
    {
        const auto index = presentIndex({});
        auto description = std::make_shared<TutorialDescriptionViewController>(
            tutorial, std::make_shared<TutorialSetUp>(setUp(cloudFacade_)));
        description->appNavigationManager = navigation_;
        index->navigationController()->pushViewController(description, false);
        clock_.runUntilIdle();
        return description;
    }

    // What lies below Application Support's tutorials.
    QStringList supportFiles() const
    {
        QStringList files;
        QDirIterator it(support_.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files.append(QDir(support_.path()).relativeFilePath(it.next()));
        }
        files.sort();
        return files;
    }

    std::shared_ptr<platform::cloud::FolderDatabase> folderStore_;
};

TEST_F(CloudTutorialTest, ContinueDownloadsTheTutorialClosesTheIndexAndOpensItsProject)
{
    publish(true);
    const auto description = describe(cloudTutorial());
    std::vector<int> progress;
    QObject::connect(
        description->progressView(), &QProgressBar::valueChanged, [&](int value) { progress.push_back(value); });
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        host_.grab().save(platform::testing::artifactPath(QStringLiteral("tutorial-description")
            + (appearance == platform::ui::Appearance::light ? "-light.png" : "-dark.png")));
    }

    click(description->continueButton());
    EXPECT_TRUE(description->progressView()->isVisible());
    EXPECT_FALSE(description->continueButton()->isVisible());
    host_.grab().save(platform::testing::artifactPath(QStringLiteral("tutorial-description-downloading.png")));
    ASSERT_TRUE(waitFor([&] { return !navigation_->opened.empty(); }));
    clock_.runUntilIdle();

    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1000);
    EXPECT_EQ(root_->presentedViewController(), nullptr);
    ASSERT_TRUE(FloatingViewController::current());
    EXPECT_EQ(FloatingViewController::current()->tutorialId(), QStringLiteral("abc"));
    EXPECT_EQ(navigation_->opened.size(), 1U);
    EXPECT_TRUE(supportFiles().contains(QStringLiteral("Tutorials/abc-3/project.json")));
    EXPECT_FALSE(supportFiles().contains(QStringLiteral("Tutorials/abc-3.partial")));
}

TEST_F(CloudTutorialTest, TheFixtureStoreListsItsTutorialForThisVersionAndOpensIt)
{
    const QDir fixture(QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/fixtures/cloud"));
    for (const auto& record : fixture.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        ASSERT_TRUE(QDir(cloud_.path()).mkpath(record));
        for (const auto& file : QDir(fixture.filePath(record)).entryList(QDir::Files)) {
            ASSERT_TRUE(QFile::copy(
                fixture.filePath(record + QLatin1Char('/') + file), cloud_.filePath(record + QLatin1Char('/') + file)));
        }
    }
    const auto store = std::make_shared<platform::cloud::FolderDatabase>(cloud_.path());
    cloudFacade_ = std::make_shared<cloud_kit_facade::CloudKitFacade>(store);
    const auto manager = TutorialManager::make(store, center_, {});
    ASSERT_TRUE(waitFor([&] { return !manager->tutorials().empty(); }));
    ASSERT_EQ(manager->tutorials().size(), 1U);
    const Tutorial layers = manager->tutorials().front();
    EXPECT_EQ(layers.id, QStringLiteral("layers"));
    EXPECT_EQ(layers.version, 2);
    EXPECT_EQ(layers.position, FloatingViewPosition::dockedLeft());
    EXPECT_EQ(layers.recordName, QStringLiteral("tutorial-layers"));

    const auto description = describe(layers);
    click(description->continueButton());
    ASSERT_TRUE(waitFor([&] { return !navigation_->opened.empty(); }));
    EXPECT_EQ(navigation_->opened.front().title, QStringLiteral("Working with layers"));
    EXPECT_TRUE(supportFiles().contains(QStringLiteral("Tutorials/layers-2/step.svg")));
    EXPECT_TRUE(supportFiles().contains(QStringLiteral("Tutorials/layers-2/drawing.data")));
}

TEST_F(CloudTutorialTest, AFailedDownloadLeavesNothingAndTheNextOneStartsAgain)
{
    publish(false);
    auto description = describe(cloudTutorial());
    click(description->continueButton());
    // The download fails once the missing asset record is asked for; the partial folder then goes.
    ASSERT_TRUE(waitFor([&] {
        return description->progressView()->value() >= 666
            && !supportFiles().contains(QStringLiteral("Tutorials/abc-3.partial"));
    }));
    // An alert says so and the downloading look stays: going back is the way on.
    ASSERT_TRUE(waitFor([&] { return description->currentAlert() != nullptr; }));
    EXPECT_EQ(description->currentAlert()->text(),
        common::localizedString(QStringLiteral("tutorial.open-failure.message")));
    description->currentAlert()->close();
    EXPECT_TRUE(description->progressView()->isVisible());
    EXPECT_TRUE(navigation_->opened.empty());
    for (const auto& path : supportFiles()) {
        EXPECT_FALSE(path.startsWith(QStringLiteral("Tutorials/abc-3"))) << path.toStdString();
    }

    publish(true);
    host_.setRootViewController(nullptr);
    root_ = std::make_shared<platform::ui::ViewController>();
    host_.setRootViewController(root_);
    description = describe(cloudTutorial());
    click(description->continueButton());
    ASSERT_TRUE(waitFor([&] { return !navigation_->opened.empty(); }));
    EXPECT_TRUE(supportFiles().contains(QStringLiteral("Tutorials/abc-3/index.html")));
}

TEST_F(CloudTutorialTest, HostileIdsNameNoFolder)
{
    publish(true);
    for (const char* id : { "../x", "/abs", "a/b" }) {
        Tutorial tutorial = cloudTutorial(QString::fromLatin1(id));
        auto description = std::make_shared<TutorialDescriptionViewController>(
            tutorial, std::make_shared<TutorialSetUp>(setUp(cloudFacade_)));
        EXPECT_FALSE(description->folderPath()) << id;
        description->view();
        description->handleContinueButton();
        QTest::qWait(100);
        platform::async::MainQueue::drain();
        EXPECT_FALSE(QFileInfo::exists(support_.path() + QStringLiteral("/Tutorials"))) << id;
        EXPECT_FALSE(QFileInfo::exists(support_.path() + QStringLiteral("/../x-3"))) << id;
    }
}

} // namespace
} // namespace help_view
