#include <HelpView/FloatingViewController.hpp>
#include <HelpView/TutorialDescriptionViewController.hpp>
#include <HelpView/TutorialIndexCollectionViewController.hpp>
#include <HelpView/TutorialManager.hpp>

#include <Common/LocalizedString.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <Worker/WorkerServices.hpp>
#include <WorkerServices/StoreSources.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace help_view {
namespace {

using namespace std::chrono_literals;
using Kind = model::ComposableElementWrapper::Kind;

struct RecordingNavigation : app_navigation_manager::AppNavigationManager {
    std::vector<model::CompositionDocument> opened;
    void openComposer(const model::CompositionDocument& document) override { opened.push_back(document); }
    void openProjectView(const model::CompositionDocument&) override { }
};

// What each tutorial's page promises: the layers of its project, bottom first; none for a page alone.
const std::map<QString, std::vector<Kind>> promisedLayers {
    { QStringLiteral("onboarding"), {} },
    { QStringLiteral("keying-basics"), { Kind::imageElement, Kind::drawingSequence } },
};

// The test process has a private, fresh home (TestSetup.cpp) and no cloud store is set up in it: the help index
// lists what the application ships, opened through the application's own set-up.
class ShippedTutorialsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The workers read the store's media, as the application sets them up at start.
        worker_services::installStoreSources(persistent_store::PersistentStore::shared());
        host_.resize(1024, 768);
        host_.setRootViewController(root_);
        ASSERT_TRUE(platform::testing::showActive(host_));
    }

    void TearDown() override
    {
        if (auto player = FloatingViewController::current()) {
            player->close();
            clock_.runUntilIdle();
        }
        host_.setRootViewController(nullptr);
        worker::installStoredSources({});
    }

    std::shared_ptr<TutorialIndexCollectionViewController> presentIndex()
    {
        auto index = std::make_shared<TutorialIndexCollectionViewController>();
        index->appNavigationManager = navigation_;
        root_->present(std::make_shared<platform::ui::NavigationController>(index), false);
        clock_.runUntilIdle();
        return index;
    }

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

    // Whether the layer's media can be had from the store the editor reads: a picture that is not empty, drawings
    // with geometry.
    ::testing::AssertionResult holdsItsMedia(const model::ComposedElement& layer)
    {
        auto& store = persistent_store::PersistentStore::shared();
        switch (layer.element.kind()) {
        case Kind::imageElement: {
            std::optional<QImage> picture;
            bool failed = false;
            store.loadImage(*layer.element.imageElement(), false)
                .then([&](const QImage& image) { picture = image; })
                .catchError([&](std::exception_ptr) { failed = true; });
            if (!waitFor([&] { return picture || failed; }) || failed || picture->isNull()) {
                return ::testing::AssertionFailure() << "its picture cannot be loaded";
            }
            return ::testing::AssertionSuccess();
        }
        case Kind::drawingSequence: {
            const auto& drawings = layer.element.drawingSequence()->drawings;
            if (drawings.empty()) {
                return ::testing::AssertionFailure() << "the sequence has no drawing";
            }
            for (const model::Drawing& drawing : drawings) {
                try {
                    const auto rendering = store.drawingRenderingData(*drawing.persistentStoreId);
                    if (rendering.indexCount() == 0 || rendering.vertexCount() == 0) {
                        return ::testing::AssertionFailure() << "a drawing has no geometry";
                    }
                } catch (const std::exception& error) {
                    return ::testing::AssertionFailure() << "a drawing cannot be read: " << error.what();
                }
            }
            return ::testing::AssertionSuccess();
        }
        default:
            return ::testing::AssertionFailure()
                << "no check for layers of kind " << static_cast<int>(layer.element.kind());
        }
    }

    platform::testing::FocusLock focus_;
    platform::ui::WindowHost host_;
    std::shared_ptr<platform::ui::ViewController> root_ = std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<RecordingNavigation> navigation_ = std::make_shared<RecordingNavigation>();
    platform::ui::ManualAnimationClock clock_;
};

TEST_F(ShippedTutorialsTest, EveryListedTutorialOpensWhatItsPagePromises)
{
    const std::vector<Tutorial> listed = TutorialManager::shared().tutorials();
    ASSERT_FALSE(listed.empty());
    for (std::size_t row = 0; row < listed.size(); ++row) {
        const Tutorial& tutorial = listed[row];
        SCOPED_TRACE(tutorial.id.toStdString());
        const auto promised = promisedLayers.find(tutorial.id);
        ASSERT_NE(promised, promisedLayers.end()) << "the test does not know what this tutorial's page promises";
        navigation_->opened.clear();

        const auto index = presentIndex();
        index->didSelectItem(static_cast<int>(row));
        clock_.runUntilIdle();
        if (promised->second.empty()) {
            ASSERT_TRUE(waitFor([] { return FloatingViewController::current() != nullptr; }));
            EXPECT_EQ(FloatingViewController::current()->tutorialId(), tutorial.id);
            EXPECT_TRUE(navigation_->opened.empty());
            FloatingViewController::current()->close();
            clock_.runUntilIdle();
            continue;
        }

        auto* navigation = index->navigationController();
        ASSERT_NE(navigation, nullptr);
        auto* description = dynamic_cast<TutorialDescriptionViewController*>(navigation->topViewController());
        ASSERT_NE(description, nullptr);
        QTest::mouseClick(description->continueButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !navigation_->opened.empty() || description->currentAlert() != nullptr; }));
        ASSERT_EQ(description->currentAlert(), nullptr) << description->currentAlert()->text().toStdString();
        ASSERT_EQ(navigation_->opened.size(), 1U);
        std::vector<model::ComposedElement> layers = navigation_->opened.front().composition.composedElements;
        std::stable_sort(
            layers.begin(), layers.end(), [](const model::ComposedElement& a, const model::ComposedElement& b) {
                return a.layerIndex < b.layerIndex;
            });
        // Each layer shows at the tick the project opens on: a layer that lasts no time draws nothing.
        const std::int64_t playhead = navigation_->opened.front().playheadTick;
        std::vector<Kind> kinds;
        for (const auto& layer : layers) {
            kinds.push_back(layer.element.kind());
            EXPECT_TRUE(holdsItsMedia(layer)) << "layer " << layer.layerIndex;
            EXPECT_TRUE(layer.startTick <= playhead && playhead < layer.endTick())
                << "layer " << layer.layerIndex << " spans ticks " << layer.startTick << " to " << layer.endTick();
        }
        EXPECT_EQ(kinds, promised->second);
        ASSERT_TRUE(waitFor([] { return FloatingViewController::current() != nullptr; }));
        EXPECT_EQ(FloatingViewController::current()->tutorialId(), tutorial.id);
        FloatingViewController::current()->close();
        clock_.runUntilIdle();
    }
}

// Without a cloud store a published tutorial's project cannot be had: an alert says so, nothing opens.
TEST_F(ShippedTutorialsTest, ATutorialWhoseProjectCannotBeHadSaysSoAndOpensNothing)
{
    Tutorial published;
    published.id = QStringLiteral("outdoors");
    published.title = QStringLiteral("Keying outdoors");
    published.sortDate = QDateTime(QDate(2023, 5, 1), QTime(0, 0), Qt::UTC);
    published.version = 1;
    published.projectRecordName = QStringLiteral("p");
    published.recordName = QStringLiteral("t");
    const auto index = presentIndex();
    auto description = std::make_shared<TutorialDescriptionViewController>(
        published, std::make_shared<TutorialSetUp>(TutorialSetUp::standard()));
    description->appNavigationManager = navigation_;
    index->navigationController()->pushViewController(description, false);
    clock_.runUntilIdle();

    QTest::mouseClick(description->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return description->currentAlert() != nullptr; }));
    EXPECT_EQ(
        description->currentAlert()->text(), common::localizedString(QStringLiteral("tutorial.open-failure.message")));
    EXPECT_TRUE(navigation_->opened.empty());
    EXPECT_FALSE(FloatingViewController::current());
    description->currentAlert()->close();
}

} // namespace
} // namespace help_view
