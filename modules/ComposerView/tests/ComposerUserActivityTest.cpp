// The editor's entries in the window's activity: what reopens its project after a restart.
#include "ComposerFixtures.hpp"

#include <ComposerView/ComposerViewController.hpp>

#include <Common/Names.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <QUrl>

#include <gtest/gtest.h>

namespace {

using persistent_store::PersistentStore;
namespace keys = common::StateRestorationKey;

QVariantMap entriesOf(const model::CompositionDocument& document, const QString& storeIdentifier)
{
    const auto editor = std::make_shared<composer_view::ComposerViewController>(
        document, storeIdentifier, composer_view_test::storedRecordingServices());
    QVariantMap userInfo { { QString(keys::isComposerViewOpen), true } };
    editor->updateUserActivityState(userInfo);
    return userInfo;
}

TEST(ComposerUserActivityTest, AStoredProjectAddsItsRecordAndContainerToWhatIsThere)
{
    PersistentStore& store = PersistentStore::shared();
    const QString temporary = store.openStore();
    for (const QString& identifier : { store.mainStoreIdentifier(), temporary }) {
        model::CompositionDocument document = composer_view_test::emptyDocument();
        store.insertCompositionDocument(document, {}, identifier);
        const QVariantMap userInfo = entriesOf(document, identifier);
        EXPECT_EQ(userInfo.value(QString(keys::isComposerViewOpen)), QVariant(true)) << "added to, never replaced";
        const QUrl uri = userInfo.value(QString(keys::compositionDocumentURI)).toUrl();
        ASSERT_FALSE(uri.isEmpty());
        EXPECT_EQ(*store.persistentStoreId(uri.toString(), identifier), *document.persistentStoreId())
            << "the URI leads back to the project";
        EXPECT_EQ(userInfo.value(QString(keys::persistentContainerName)).toString(), store.containerName(identifier));
    }
    EXPECT_EQ(entriesOf(composer_view_test::emptyDocument(), store.mainStoreIdentifier()).size(), 1)
        << "a project never stored adds nothing";

    model::CompositionDocument closed = composer_view_test::emptyDocument();
    store.insertCompositionDocument(closed, {}, temporary);
    store.removeStore(temporary);
    EXPECT_EQ(entriesOf(closed, temporary).size(), 1) << "a store that is not open adds nothing";
}

} // namespace
