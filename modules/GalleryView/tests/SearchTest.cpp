#include "GalleryFixture.hpp"

#include <Common/Names.hpp>

namespace {

using namespace gallery_view;
using namespace gallery_view::testing;

class SearchTest : public GalleryFixture {
protected:
    void SetUp() override
    {
        GalleryFixture::SetUp();
        storeProject(QStringLiteral("Cat"), QStringLiteral("cat"));
        storeProject(QStringLiteral("Dog"), QStringLiteral("dog"));
        show();
    }

    void type(const QString& text)
    {
        gallery->searchBar()->setFocus();
        gallery->searchBar()->selectAll();
        QTest::keyClick(gallery->searchBar(), Qt::Key_Backspace);
        QTest::keyClicks(gallery->searchBar(), text);
    }
};

TEST_F(SearchTest, TheSearchAppliesWhenEditingEnds)
{
    type(QStringLiteral("cat"));
    EXPECT_EQ(shownTitles(), (QStringList { "Dog", "Cat" })) << "not while typing";
    QTest::keyClick(gallery->searchBar(), Qt::Key_Return);
    EXPECT_EQ(shownTitles(), (QStringList { "Cat" }));
    EXPECT_FALSE(gallery->searchBar()->hasFocus());
    EXPECT_EQ(collection().searchStr, "cat");

    // The same text again reloads nothing.
    const int reloads = collection().fullReloadCount();
    type(QStringLiteral("cat"));
    QTest::keyClick(gallery->searchBar(), Qt::Key_Return);
    EXPECT_EQ(collection().fullReloadCount(), reloads);

    type(QStringLiteral("   "));
    QTest::keyClick(gallery->searchBar(), Qt::Key_Return);
    EXPECT_EQ(collection().searchStr, "   ");
    EXPECT_EQ(shownTitles(), (QStringList { "Dog", "Cat" }));

    type(QString());
    QTest::keyClick(gallery->searchBar(), Qt::Key_Return);
    EXPECT_FALSE(collection().searchStr);

    // Ctrl+F goes to the search field.
    collection().scrollArea()->setFocus();
    QTest::keyClick(gallery->view(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(gallery->searchBar()->hasFocus());
}

TEST_F(SearchTest, TheActivityKeepsOnlyANonEmptySearch)
{
    QVariantMap activity;
    gallery->updateUserActivityState(activity);
    EXPECT_FALSE(activity.contains(QString(common::StateRestorationKey::gallerySearchKey)));

    type(QStringLiteral("dog"));
    QTest::keyClick(gallery->searchBar(), Qt::Key_Return);
    gallery->updateUserActivityState(activity);
    EXPECT_EQ(activity.value(QString(common::StateRestorationKey::gallerySearchKey)), "dog");

    // A cleared search is not brought back by a restore.
    type(QString());
    QTest::keyClick(gallery->searchBar(), Qt::Key_Return);
    gallery->updateUserActivityState(activity);
    EXPECT_FALSE(activity.contains(QString(common::StateRestorationKey::gallerySearchKey)));
}

TEST_F(SearchTest, RestoringTakesOnlyAStringEntry)
{
    const QString key(common::StateRestorationKey::gallerySearchKey);
    gallery->restoreSearch(std::nullopt);
    gallery->restoreSearch(QVariantMap {});
    gallery->restoreSearch(QVariantMap { { key, 42 } });
    EXPECT_FALSE(collection().searchStr);
    EXPECT_TRUE(gallery->searchBar()->text().isEmpty());

    gallery->restoreSearch(QVariantMap { { key, QStringLiteral("dog") } });
    EXPECT_EQ(gallery->searchBar()->text(), "dog");
    EXPECT_EQ(shownTitles(), (QStringList { "Dog" }));
}

TEST_F(SearchTest, TheRestorableStateCarriesTheSearchInForce)
{
    QVariantMap coder;
    gallery->encodeRestorableState(coder);
    EXPECT_FALSE(coder.contains("searchString"));
    collection().searchStr = QStringLiteral("cat");
    gallery->encodeRestorableState(coder);
    EXPECT_EQ(coder.value("searchString"), "cat");

    gallery->decodeRestorableState(QVariantMap { { "searchString", QStringLiteral("dog") } });
    EXPECT_EQ(gallery->searchBar()->text(), "dog");
    EXPECT_EQ(shownTitles(), (QStringList { "Dog" }));
    gallery->decodeRestorableState(QVariantMap {});
    EXPECT_TRUE(gallery->searchBar()->text().isEmpty());
    EXPECT_FALSE(collection().searchStr);
    EXPECT_EQ(shownTitles(), (QStringList { "Dog", "Cat" }));
}

} // namespace
