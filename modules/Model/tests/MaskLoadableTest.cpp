#include <Model/MaskLoadable.hpp>
#include <Model/MaskToolBuffers.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/files/ExtendedAttributes.hpp>

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace model {
namespace {

using platform::async::MainQueue;

struct Outcome {
    std::optional<LoadResult> result;
    std::optional<MaskLoadableError> error;
};

Outcome settle(const platform::async::Promise<LoadResult>& promise)
{
    Outcome outcome;
    promise.then([&](const LoadResult& result) { outcome.result = result; });
    promise.catchError<MaskLoadableException>([&](const MaskLoadableException& e) { outcome.error = e.code(); });
    MainQueue::drain();
    return outcome;
}

class MaskLoadableTest : public ::testing::Test {
protected:
    // A 10 x 10 image whose attributes claim `claimed`.
    QUrl fileClaiming(const QByteArray& width, const QByteArray& height)
    {
        const QString path = folder_.filePath(QString::number(++files_) + ".png");
        QImage image(10, 10, QImage::Format_Grayscale8);
        image.fill(128);
        EXPECT_TRUE(image.save(path, "png"));
        if (!width.isEmpty()) {
            platform::files::setExtendedAttribute(path, "zq_w", width);
        }
        if (!height.isEmpty()) {
            platform::files::setExtendedAttribute(path, "zq_h", height);
        }
        return QUrl::fromLocalFile(path);
    }

    QTemporaryDir folder_;
    int files_ = 0;
};

TEST_F(MaskLoadableTest, SizeComesFromTheAttributesOrTheImage)
{
    const QByteArray w640 = QByteArray::fromHex("80020000");
    const QByteArray h480 = QByteArray::fromHex("e0010000");
    struct Case {
        const char* name;
        QByteArray width;
        QByteArray height;
        QSizeF expected;
    };
    const Case cases[] = {
        { "both attributes, image not decoded", w640, h480, QSizeF(640, 480) },
        { "width of 8 bytes", QByteArray::fromHex("8002000000000000"), h480, QSizeF(10, 10) },
        { "height missing", w640, {}, QSizeF(10, 10) },
        { "no attributes", {}, {}, QSizeF(10, 10) },
    };
    for (const Case& c : cases) {
        const auto loadable = MaskLoadable::create(fileClaiming(c.width, c.height), QUuid::createUuid());
        EXPECT_EQ(loadable->maskSize(), c.expected) << c.name;
    }
    const auto unreadable = MaskLoadable::create(QUrl::fromLocalFile(folder_.filePath("absent")), {});
    EXPECT_EQ(unreadable->maskSize(), QSizeF(0, 0));
    EXPECT_EQ(MaskLoadable::create(QUrl("file:///m.png"), {}, QSizeF(30.7, 2))->pixelCount(), 61);
}

TEST_F(MaskLoadableTest, EqualAndHashedByFileAlone)
{
    const QUrl url = fileClaiming({}, {});
    const auto a = MaskLoadable::create(url, QUuid::createUuid());
    const auto b = MaskLoadable::create(url, QUuid::createUuid(), QSizeF(3, 3));
    const auto other = MaskLoadable::create(fileClaiming({}, {}), a->id());
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(platform::hashing::hashOf(*a), platform::hashing::hashOf(*b));
    EXPECT_FALSE(*a == *other);
    EXPECT_NE(platform::hashing::hashOf(*a), platform::hashing::hashOf(*other));
}

TEST_F(MaskLoadableTest, StatusFollowsLoadAndUnload)
{
    const auto loadable = MaskLoadable::create(fileClaiming({}, {}), QUuid::createUuid());
    EXPECT_EQ(loadable->loadStatus(), LoadStatus::notLoaded);
    EXPECT_FALSE(loadable->flag());
    const auto pending = loadable->load(true);
    EXPECT_EQ(loadable->loadStatus(), LoadStatus::fullResLoaded) << "loaded as soon as the load starts";
    settle(pending);
    loadable->unload();
    EXPECT_EQ(loadable->loadStatus(), LoadStatus::notLoaded);
    EXPECT_EQ(loadable->texture(), nullptr);
    loadable->setTexture(nullptr);
    EXPECT_EQ(loadable->loadStatus(), LoadStatus::notLoaded);
}

TEST_F(MaskLoadableTest, FailedLoadIsReportedAndCanBeRetried)
{
    const auto loadable = MaskLoadable::create(QUrl::fromLocalFile(folder_.filePath("absent.png")), {});
    const Outcome outcome = settle(loadable->load(false));
    EXPECT_EQ(outcome.error, MaskLoadableError::loadMaskFailed);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(loadable->loadStatus(), LoadStatus::notLoaded);
    EXPECT_THROW(loadable->loadSync(), MaskLoadableException);
    EXPECT_EQ(loadable->loadStatus(), LoadStatus::notLoaded);
}

TEST_F(MaskLoadableTest, ReleasedBeforeItsLoadRuns)
{
    auto loadable = MaskLoadable::create(fileClaiming({}, {}), QUuid::createUuid());
    const auto pending = loadable->load(false);
    loadable.reset();
    EXPECT_EQ(settle(pending).error, MaskLoadableError::nilSelf);
}

} // namespace
} // namespace model
