#include "CleanupScenario.hpp"
#include "StoreSandbox.hpp"

#include <PersistentStore/ClipboardLayer.hpp>

#include <platform/archive/KeyedArchiver.hpp>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace persistent_store_test {
namespace {

namespace archive = platform::archive;

class ClipboardCleanup : public StoreSandbox {
protected:
    void SetUp() override { useSystemClipboard(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    static void putOnClipboard(const QByteArray& bytes)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(QString::fromLatin1(persistent_store::composedElementMimeType), bytes);
        QGuiApplication::clipboard()->setMimeData(data.release());
    }

    static QByteArray layerArchive(const QString& uuid)
    {
        archive::ObjectDictionary layer;
        layer.entries.emplace_back(archive::ArchiveObject::string("uuid"), archive::ArchiveObject::string(uuid));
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

TEST_F(ClipboardCleanup, DamagedClipboardDataMeansNoClipboardLayer)
{
    const CleanupScenario scenario(context(), folder());
    putOnClipboard(layerArchive(scenario.layerA).left(40));
    EXPECT_EQ(persistent_store::clipboardLayerUuid(), std::nullopt);
    ASSERT_TRUE(store().deleteOrphans());
    EXPECT_EQ(scenario.layerARecord->context(), nullptr);
    EXPECT_EQ(scenario.layerBRecord->context(), nullptr);
}

} // namespace
} // namespace persistent_store_test
