// A failed add takes back only the element it stored: the layers an open editor's undo can bring back, their
// elements, asset folders and mask files stay.
#include "CleanupScenario.hpp"
#include "StoreSandbox.hpp"

#include <Common/Directories.hpp>

#include <QDir>
#include <QFile>
#include <QUuid>

namespace persistent_store_test {
namespace {

using namespace core_data_model;
using AddedElementRemoval = StoreSandbox;

bool gone(const std::shared_ptr<platform::objectstore::ManagedObject>& record)
{
    return record->context() == nullptr;
}

QUuid idOf(const ManagedComposableElement& element)
{
    return *element.id();
}

// The element's asset folder with a movie in it, as an add leaves it.
QString assetFolderWithMovie(const ManagedComposableElement& element)
{
    const std::optional<QUrl> file = common::assetsDirectoryURL(
        idOf(element).toString(QUuid::WithoutBraces).toUpper(), QStringLiteral("movie.mov"), true);
    EXPECT_TRUE(file);
    QFile movie(file->toLocalFile());
    EXPECT_TRUE(movie.open(QIODevice::WriteOnly));
    movie.write("frames");
    return QFileInfo(file->toLocalFile()).absolutePath();
}

TEST_F(AddedElementRemoval, TakesTheAddsElementWithItsFolderAndLeavesWhatUndoCanBringBack)
{
    const CleanupScenario scenario(context(), folder());
    auto added = insert<ManagedVideoElement>();
    context().save();
    const QString addedFolder = assetFolderWithMovie(*added);
    const QString folderOfA = assetFolderWithMovie(*scenario.elementOfA);

    ASSERT_TRUE(store().deleteAddedElement(idOf(*added), store().mainStoreIdentifier()));
    EXPECT_TRUE(gone(added));
    EXPECT_FALSE(QDir(addedFolder).exists()) << "the add's movie stays in its asset folder";

    // A layer the user deleted stays in the store without a project: an open editor's undo brings it back.
    EXPECT_FALSE(gone(scenario.layerARecord));
    EXPECT_FALSE(gone(scenario.layerBRecord));
    EXPECT_FALSE(gone(scenario.elementOfA));
    EXPECT_FALSE(gone(scenario.toolDocumentOfA));
    EXPECT_TRUE(QFile::exists(QDir(folderOfA).filePath(QStringLiteral("movie.mov"))));
    EXPECT_TRUE(scenario.maskFileExists(scenario.layerA + ".PNG"));
    for (const auto& orphan : scenario.orphans) {
        EXPECT_FALSE(gone(orphan)) << orphan->entityName() << ": the store-wide clean-up ran";
    }
}

TEST_F(AddedElementRemoval, AnElementALayerOrADocumentUsesStays)
{
    const CleanupScenario scenario(context(), folder());
    const struct {
        const char* name;
        std::shared_ptr<ManagedComposableElement> element;
    } cases[] = {
        { "shown by a layer the user deleted", scenario.elementOfA },
        { "a project's own composition", scenario.project },
    };
    for (const auto& each : cases) {
        ASSERT_TRUE(store().deleteAddedElement(idOf(*each.element), store().mainStoreIdentifier())) << each.name;
        EXPECT_FALSE(gone(each.element)) << each.name;
    }
    EXPECT_TRUE(store().deleteAddedElement(QUuid::createUuid(), store().mainStoreIdentifier()))
        << "an element never stored leaves nothing to take back";
    EXPECT_FALSE(store().deleteAddedElement(idOf(*scenario.elementOfA), QStringLiteral("no such store")));
    EXPECT_FALSE(context().hasChanges());
}

// A nested project goes with its layers and the elements only they show; an element shown elsewhere stays.
TEST_F(AddedElementRemoval, ANestedProjectTakesItsOwnLayersAndElements)
{
    const CleanupScenario scenario(context(), folder());
    auto nested = insert<ManagedComposition>();
    auto own = insert<ManagedTextElement>();
    auto ownLayer = insert<ManagedComposedElement>();
    ownLayer->setToOne("element", own);
    auto sharedLayer = insert<ManagedComposedElement>();
    sharedLayer->setToOne("element", scenario.elementOfB);
    nested->setToMany("composedElements", { ownLayer, sharedLayer });
    context().save();

    ASSERT_TRUE(store().deleteAddedElement(idOf(*nested), store().mainStoreIdentifier()));
    for (const auto& record : std::initializer_list<std::shared_ptr<platform::objectstore::ManagedObject>> {
             nested, own, ownLayer, sharedLayer }) {
        EXPECT_TRUE(gone(record)) << record->entityName();
    }
    EXPECT_FALSE(gone(scenario.elementOfB));
    EXPECT_FALSE(gone(scenario.layerBRecord));
}

TEST_F(AddedElementRemoval, AnElementWhoseSaveFailedIsDroppedUnsaved)
{
    auto pending = insert<ManagedTextElement>();
    ASSERT_TRUE(store().deleteAddedElement(idOf(*pending), store().mainStoreIdentifier()));
    EXPECT_FALSE(context().hasChanges());
    reopen();
    EXPECT_EQ(context().count(ManagedComposableElement::fetchRequest()), 0U);
}

} // namespace
} // namespace persistent_store_test
