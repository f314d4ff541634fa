#include <MemoryManager/MemoryManager.hpp>

#include <Model/ComposedElement.hpp>
#include <Model/ImageElement.hpp>
#include <Model/RenderingModel.hpp>
#include <Model/VideoElement.hpp>
#include <Model/Worker.hpp>

#include <MetalGlobals/MetalQuadBuffers.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

using namespace memory_manager;
using model::LoadResult;
using model::LoadStatus;
using platform::async::Promise;

// A loadable that loads at once (or fails) and counts what was asked of it.
class CountingLoadable final : public model::Loadable {
public:
    explicit CountingLoadable(std::string loadableName, bool fails = false)
        : name(std::move(loadableName))
        , failing(fails)
    {
    }
    [[nodiscard]] QUuid id() const override { return id_; }
    [[nodiscard]] LoadStatus loadStatus() const override { return status; }
    [[nodiscard]] bool flag() const override { return flag_; }
    void setFlag(bool flag) override { flag_ = flag; }
    Promise<LoadResult> load(bool lowResolution) override
    {
        ++loads;
        status = lowResolution ? LoadStatus::lowResLoaded : LoadStatus::fullResLoaded;
        if (failing) {
            return Promise<LoadResult>::rejected(std::runtime_error("cannot load " + name));
        }
        return Promise<LoadResult>::resolved(LoadResult { id_, true });
    }
    void loadSync() override
    {
        ++syncLoads;
        status = LoadStatus::fullResLoaded;
        if (failing) {
            throw std::runtime_error("cannot load " + name);
        }
    }
    void unload() override
    {
        ++unloads;
        status = LoadStatus::notLoaded;
    }
    Promise<std::shared_ptr<model::Loadable>> loadedCopy() override
    {
        return Promise<std::shared_ptr<model::Loadable>>::rejected(std::runtime_error("not used"));
    }

    std::string name;
    bool failing;
    LoadStatus status = LoadStatus::notLoaded;
    int loads = 0;
    int syncLoads = 0;
    int unloads = 0;

private:
    QUuid id_ = QUuid::createUuid();
    bool flag_ = false;
};

// A worker that schedules one loadable over whatever window it is given.
class OneLoadableWorker final : public model::Worker {
public:
    explicit OneLoadableWorker(std::shared_ptr<CountingLoadable> held)
        : loadable(std::move(held))
    {
    }
    [[nodiscard]] QUuid id() const override { return loadable->id(); }
    [[nodiscard]] std::vector<QUuid> loadableIds() const override { return { loadable->id() }; }
    void composedLoadables(const std::optional<QUuid>& owner, std::vector<model::ComposedLoadable>& loadables,
        double start, double end) const override
    {
        if (owner) {
            loadables.push_back({ static_cast<std::int64_t>(std::floor(start)),
                static_cast<std::int64_t>(std::ceil(end)), loadable, *owner });
        }
    }
    void addLoadables(double, model::LoadableMap& map) const override { map[loadable->id()] = loadable; }
    std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext&) override { return nullptr; }

    std::shared_ptr<CountingLoadable> loadable;
};

class Length final : public model::RenderingModel {
public:
    explicit Length(std::int64_t ticks)
        : ticks_(ticks)
    {
    }
    [[nodiscard]] model::RenderingModelType type() const override { return model::RenderingModelType::keyframe; }
    [[nodiscard]] std::int64_t duration() const override { return ticks_; }
    [[nodiscard]] QTransform transform(double) const override { return {}; }
    [[nodiscard]] std::optional<std::pair<QTransform, float>> transformAndOpacity(double) const override
    {
        return std::pair { QTransform(), 1.0F };
    }
    [[nodiscard]] std::int64_t version() const override { return 0; }
    [[nodiscard]] bool isEqual(const model::RenderingModel& other) const override { return &other == this; }
    void hash(platform::hashing::Hasher&) const override { }

private:
    std::int64_t ticks_;
};

model::ComposedElement layer(std::shared_ptr<CountingLoadable> loadable, std::int64_t start, std::int64_t length,
    double contentLength = 0)
{
    const model::ComposableElementWrapper element = contentLength > 0
        ? model::ComposableElementWrapper(model::VideoElement(QUuid::createUuid(), QRectF(0, 0, 4, 4), contentLength, {}))
        : model::ComposableElementWrapper(model::ImageElement(QUuid::createUuid(), QRectF(0, 0, 4, 4)));
    return model::ComposedElement(1, std::nullopt, std::nullopt, element, QUuid::createUuid(), false, 0, nullptr,
        std::make_shared<metal_globals::MetalQuadBuffers>(platform::geometry::EdgeInsets { 0, 0, 1, 1 }, nullptr, nullptr),
        std::make_shared<Length>(length), start, std::nullopt, 0, std::make_shared<OneLoadableWorker>(std::move(loadable)));
}

std::set<std::string> loadedNames(const std::vector<std::shared_ptr<CountingLoadable>>& all)
{
    std::set<std::string> names;
    for (const auto& loadable : all) {
        if (loadable->status != LoadStatus::notLoaded) {
            names.insert(loadable->name);
        }
    }
    return names;
}

// Three layers: an early one (0...100), a middle one (400...500) and a late one (1000...1100).
class MemoryManagerTest : public ::testing::Test {
protected:
    MemoryManagerTest()
    {
        manager.setComposition(model::Composition(QRectF(0, 0, 100, 100),
            { layer(early, 0, 100), layer(middle, 400, 100), layer(late, 1000, 100) }, QUuid::createUuid()));
    }

    std::shared_ptr<CountingLoadable> early = std::make_shared<CountingLoadable>("early");
    std::shared_ptr<CountingLoadable> middle = std::make_shared<CountingLoadable>("middle");
    std::shared_ptr<CountingLoadable> late = std::make_shared<CountingLoadable>("late");
    std::vector<std::shared_ptr<CountingLoadable>> all { early, middle, late };
    MemoryManager manager;
};

TEST_F(MemoryManagerTest, PrepareAndScrubKeepTheWindowAroundTheTickLoaded)
{
    const struct {
        double tick;
        std::set<std::string> loaded;
    } cases[] = {
        { 0, { "early" } },
        { 250, { "early", "middle" } }, // 100 and 400 both lie within 150 ticks
        { 251, { "middle" } },
        { 700, {} },
        { 900, { "late" } },
        { 60, { "early" } },
    };
    for (const auto& c : cases) {
        bool done = false;
        manager.prepare(c.tick).then([&](const std::vector<LoadResult>&) { done = true; });
        platform::async::MainQueue::drain();
        EXPECT_TRUE(done) << c.tick;
        EXPECT_EQ(loadedNames(all), c.loaded) << "prepare " << c.tick;
    }
    manager.unloadAll();
    for (const auto& c : cases) {
        manager.scrub(c.tick);
        EXPECT_EQ(loadedNames(all), c.loaded) << "scrub " << c.tick;
    }
    EXPECT_TRUE(manager.isScrubbing());
    EXPECT_EQ(middle->status, LoadStatus::notLoaded);
    EXPECT_EQ(early->status, LoadStatus::lowResLoaded);
}

TEST_F(MemoryManagerTest, PrepareRejectsWhenALoadFails)
{
    auto broken = std::make_shared<CountingLoadable>("broken", true);
    manager.setComposition(model::Composition(QRectF(0, 0, 100, 100), { layer(broken, 0, 10) }, QUuid::createUuid()));
    bool rejected = false;
    manager.prepare(0).catchError([&](std::exception_ptr) { rejected = true; });
    platform::async::MainQueue::drain();
    EXPECT_TRUE(rejected);
}

TEST_F(MemoryManagerTest, PlaybackLoadsAheadAndUnloadsBehind)
{
    bool started = false;
    manager.startPlaying(0).then([&] { started = true; });
    platform::async::MainQueue::drain();
    EXPECT_TRUE(started);
    EXPECT_TRUE(manager.isPlaying());
    EXPECT_EQ(loadedNames(all), (std::set<std::string> { "early" }));

    const struct {
        std::int64_t tick;
        std::set<std::string> loaded;
    } steps[] = {
        { 100, { "early" } }, // still on its last tick
        { 101, {} },
        { 219, {} },
        { 220, { "middle" } }, // 180 ticks ahead of 400
        { 501, {} },
        { 820, { "late" } },
    };
    for (const auto& step : steps) {
        manager.advance(step.tick);
        platform::async::MainQueue::drain();
        EXPECT_EQ(loadedNames(all), step.loaded) << "tick " << step.tick;
    }
    manager.stopPlaying();
    EXPECT_FALSE(manager.isPlaying());
    manager.advance(1101);
    EXPECT_EQ(loadedNames(all), (std::set<std::string> { "late" })); // nothing runs after stopping
    manager.unloadAll();
    EXPECT_TRUE(loadedNames(all).empty());
}

TEST_F(MemoryManagerTest, SynchronousPlaybackLoadsOnTheCallingThreadAndSkipsWhatCannot)
{
    auto video = std::make_shared<CountingLoadable>("video", true);
    manager.setComposition(model::Composition(
        QRectF(0, 0, 100, 100), { layer(early, 0, 100), layer(video, 0, 100), layer(late, 300, 50) },
        QUuid::createUuid()));
    all.push_back(video);
    manager.startPlayingSync(0);
    EXPECT_EQ(early->syncLoads, 1);
    EXPECT_EQ(early->loads, 0);
    EXPECT_EQ(video->syncLoads, 1); // tried, failed, and left for its frame provider
    manager.advanceSync(120);
    EXPECT_EQ(late->syncLoads, 1); // 180 ticks ahead of 300
    EXPECT_EQ(early->status, LoadStatus::notLoaded);
    EXPECT_EQ(late->status, LoadStatus::fullResLoaded);
}

TEST(MemoryManagerListTest, EachLoadableIsListedOnceWhateverSchedulesIt)
{
    auto shared = std::make_shared<CountingLoadable>("shared");
    auto other = std::make_shared<CountingLoadable>("other");
    MemoryManager manager;
    // The same loadable on two layers, and looping content that schedules it in three segments.
    manager.setComposition(model::Composition(QRectF(0, 0, 100, 100),
        { layer(shared, 0, 100), layer(shared, 200, 300, 100), layer(other, 50, 10) }, QUuid::createUuid()));
    EXPECT_EQ(manager.schedule().size(), 5U);
    ASSERT_EQ(manager.loadables().size(), 2U);
    EXPECT_EQ(manager.loadables()[0], shared);
    EXPECT_EQ(manager.loadables()[1], other);

    // Rescheduling one layer replaces only its entries.
    const auto moved = layer(other, 600, 10);
    auto composition = model::Composition(QRectF(0, 0, 100, 100), { layer(shared, 0, 100) }, QUuid::createUuid());
    manager.setComposition(composition);
    manager.updateComposedElements({ moved });
    EXPECT_EQ(manager.schedule().size(), 2U);
    manager.updateComposedElements({ moved });
    EXPECT_EQ(manager.schedule().size(), 2U);
    EXPECT_EQ(manager.loadables().size(), 2U);
}

} // namespace
