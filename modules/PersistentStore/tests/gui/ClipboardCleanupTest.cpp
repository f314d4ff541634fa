#include "CleanupScenario.hpp"
#include "StoreSandbox.hpp"

#include <PersistentStore/ClipboardLayer.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <platform/archive/KeyedArchiver.hpp>
#include <platform/testing/ClipboardLock.hpp>
#include <platform/testing/ForeignClipboardOwner.hpp>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>

namespace persistent_store_test {
namespace {

namespace archive = platform::archive;

class ClipboardCleanup : public StoreSandbox {
protected:
    void SetUp() override { useSystemClipboard(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    const platform::testing::ClipboardLock clipboardLock_;

    static void putOnClipboard(const QByteArray& bytes)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(QString::fromLatin1(persistent_store::composedElementMimeType), bytes);
        QGuiApplication::clipboard()->setMimeData(data.release());
    }

    // A copied layer's dictionary form; with a motion path, its motion holds an archived path object.
    static QByteArray layerArchive(const QString& uuid, bool withMotionPath = false)
    {
        archive::ObjectDictionary layer;
        layer.entries.emplace_back(archive::ArchiveObject::string("uuid"), archive::ArchiveObject::string(uuid));
        if (withMotionPath) {
            platform::geometry::Path path;
            path.moveTo({ 0, 0 });
            path.cubicTo({ 10, 0 }, { 20, 10 }, { 30, 30 });
            const rendering_model::SegmentedRenderingModel motion(QPointF(0.5, 0.5), false,
                { rendering_model::SegmentedRenderingModelNode::make(0, { 0, 0 }, 0, { 1, 1 }, 1, path),
                    rendering_model::SegmentedRenderingModelNode::make(60, { 30, 30 }, 0, { 1, 1 }, 1) });
            layer.entries.emplace_back(archive::ArchiveObject::string("renderingModel"),
                archive::ArchiveObject::dictionary(motion.dictionaryRepresentation()));
        }
        return archive::archivedData(archive::ArchiveObject::dictionary(layer));
    }
};

TEST_F(ClipboardCleanup, TheLayerOnTheSystemClipboardIsSpared)
{
    const CleanupScenario scenario(context(), folder());
    putOnClipboard(layerArchive(scenario.layerA));
    ASSERT_EQ(persistent_store::clipboardLayerUuid(), scenario.layerA);
    ASSERT_TRUE(store().deleteOrphans());
    EXPECT_EQ(scenario.layerBRecord->context(), nullptr);
    EXPECT_NE(scenario.layerARecord->context(), nullptr);
    EXPECT_NE(scenario.elementOfA->context(), nullptr);
    EXPECT_FALSE(scenario.maskFileExists(scenario.layerB + ".PNG"));
    EXPECT_TRUE(scenario.maskFileExists(scenario.layerA + ".PNG"));
    EXPECT_TRUE(scenario.maskFileExists(scenario.liveLayer + ".PNG"));
}

TEST_F(ClipboardCleanup, ACopiedLayerWithAMotionPathIsSpared)
{
    const CleanupScenario scenario(context(), folder());
    putOnClipboard(layerArchive(scenario.layerA, true));
    ASSERT_EQ(persistent_store::clipboardLayerUuid(), scenario.layerA);
    ASSERT_TRUE(store().deleteOrphans());
    EXPECT_NE(scenario.layerARecord->context(), nullptr);
    EXPECT_EQ(scenario.layerBRecord->context(), nullptr);
}

TEST_F(ClipboardCleanup, DamagedClipboardDataMeansNoClipboardLayer)
{
    const CleanupScenario scenario(context(), folder());
    putOnClipboard(layerArchive(scenario.layerA).left(40));
    EXPECT_EQ(persistent_store::clipboardLayerUuid(), std::nullopt);
    ASSERT_TRUE(store().deleteOrphans());
    EXPECT_EQ(scenario.layerARecord->context(), nullptr);
    EXPECT_EQ(scenario.layerBRecord->context(), nullptr);
}

TEST_F(ClipboardCleanup, AnotherProgramHoldingTheClipboardIsNeverAsked)
{
    const CleanupScenario scenario(context(), folder());
    // It offers a copied layer and never answers, as a hung program.
    platform::testing::ForeignClipboardOwner hung({ QString::fromLatin1(persistent_store::composedElementMimeType) },
        platform::testing::ForeignClipboardOwner::Answers::never);
    ASSERT_TRUE(hung.ownsClipboard());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(persistent_store::clipboardLayerUuid(), std::nullopt);
    ASSERT_TRUE(store().deleteOrphans());
    EXPECT_LT(clock.elapsed(), 1000) << "the clean-up waited on the program holding the clipboard";
    // A layer of this program's is only ever on the clipboard this program holds.
    EXPECT_EQ(scenario.layerARecord->context(), nullptr);
    EXPECT_EQ(scenario.layerBRecord->context(), nullptr);
}

} // namespace
} // namespace persistent_store_test
