#include <GalleryView/GalleryFilter.hpp>

#include <gtest/gtest.h>

namespace {

model::GalleryDocument project(std::optional<QString> tags, std::optional<QString> title = std::nullopt)
{
    return model::GalleryDocument(QUuid::createUuid(), false, {}, std::move(tags), std::nullopt, std::move(title));
}

TEST(GalleryFilter, SearchWordsAreLowerCasedWholeWordsAndBlanksMeanNoSearch)
{
    EXPECT_TRUE(gallery_view::searchWords(std::nullopt).isEmpty());
    EXPECT_TRUE(gallery_view::searchWords(QString()).isEmpty());
    EXPECT_TRUE(gallery_view::searchWords(QStringLiteral(" \t\n ")).isEmpty());
    EXPECT_EQ(gallery_view::searchWords(QStringLiteral("  Beach ")), QSet<QString> { QStringLiteral("beach") });
    EXPECT_EQ(gallery_view::searchWords(QStringLiteral("cat\u2003DOG")),
        (QSet<QString> { QStringLiteral("cat"), QStringLiteral("dog") }));
}

TEST(GalleryFilter, AProjectShowsWhenOneOfItsTagWordsIsASearchWord)
{
    struct Case {
        const char* search;
        std::optional<QString> tags;
        std::optional<QString> title;
        bool excluded;
    };
    const Case cases[] = {
        { "  Beach ", QStringLiteral("beach sunset"), std::nullopt, false },
        { "  Beach ", QStringLiteral("beaches"), std::nullopt, true },
        { "  Beach ", QStringLiteral("beach,sunset"), std::nullopt, true },
        { "  Beach ", std::nullopt, QStringLiteral("Beach"), true },
        { "  Beach ", QStringLiteral(""), std::nullopt, true },
        { "cat dog", QStringLiteral("Dog"), std::nullopt, false },
        { "cat dog", QStringLiteral("cat"), std::nullopt, false },
        { "cat dog", QStringLiteral("bird"), std::nullopt, true },
        { "   ", std::nullopt, std::nullopt, false },
        { "", std::nullopt, std::nullopt, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gallery_view::isExcludedByFilter(
                      project(c.tags, c.title), gallery_view::searchWords(QString::fromUtf8(c.search))),
            c.excluded)
            << c.search << " / " << c.tags.value_or(QStringLiteral("(none)")).toStdString();
    }
}

} // namespace
