#include <Text/CommonFonts.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <QFontDatabase>

#include <atomic>
#include <chrono>

namespace {

using text::CommonFonts;
using text::FontFamilyList;

QFont face(const QString& family, const QString& style)
{
    QFont descriptor(family);
    descriptor.setFamily(family);
    descriptor.setStyleName(style);
    return descriptor;
}

std::vector<QString> styles(const text::FontFamilyNameAndDescriptors& family)
{
    std::vector<QString> names;
    for (const QFont& descriptor : family.descriptors) {
        names.push_back(descriptor.styleName());
    }
    return names;
}

std::vector<QString> familyNames(const FontFamilyList& list)
{
    std::vector<QString> names;
    for (const auto& family : list) {
        names.push_back(family.familyName);
    }
    return names;
}

TEST(CommonFontsTest, FamiliesAndFacesSortIgnoringCaseAndUnnamedFacesKeepTheirPlaces)
{
    struct Case {
        const char* name;
        std::vector<QFont> collection;
        std::vector<QString> families;
        std::vector<QString> firstFamilyStyles;
    };
    const Case cases[] = {
        { "faces by style name, case aside",
            { face("Serif", "Regular"), face("Serif", "italic"), face("Serif", "Bold") }, { "Serif" },
            { "Bold", "italic", "Regular" } },
        { "families case-insensitively, equal names in the order met",
            { face("beta", "A"), face("Alpha", "A"), face("BETA", "A"), face("Beta", "A") },
            { "Alpha", "beta", "BETA", "Beta" }, { "A" } },
        { "an unnamed face splits the faces into runs sorted on their own",
            { face("F", "d"), face("F", "c"), face("F", ""), face("F", "b"), face("F", "a"), face("F", "") }, { "F" },
            { "c", "d", "", "a", "b", "" } },
        { "faces without a family are left out", { face("", "Bold"), face("G", "Bold") }, { "G" }, { "Bold" } },
        { "no family names at all", { face("", "Bold") }, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FontFamilyList list = text::familyNamesAndDescriptors(c.collection);
        EXPECT_EQ(familyNames(list), c.families);
        if (!list.empty()) {
            EXPECT_EQ(styles(list.front()), c.firstFamilyStyles);
        }
    }
}

// Waits on the main queue for the promise's outcome.
template <class T> struct Outcome {
    std::optional<T> value;
    std::optional<text::CommonFontsError> error;
    bool settled = false;
};

Outcome<FontFamilyList> await(platform::async::Promise<FontFamilyList> promise)
{
    auto outcome = std::make_shared<Outcome<FontFamilyList>>();
    promise
        .then([outcome](const FontFamilyList& list) {
            outcome->value = list;
            outcome->settled = true;
        })
        .catchError<text::CommonFontsException>([outcome](const text::CommonFontsException& error) {
            outcome->error = error.code();
            outcome->settled = true;
        });
    EXPECT_TRUE(platform::async::MainQueue::runUntil([outcome] { return outcome->settled; }, std::chrono::seconds(60)));
    return *outcome;
}

TEST(CommonFontsTest, TheFirstSuccessfulBuildIsCachedAndLaterRequestsBuildNothing)
{
    auto builds = std::make_shared<std::atomic<int>>(0);
    auto answer = std::make_shared<std::optional<std::vector<QFont>>>();
    auto fonts = std::make_shared<CommonFonts>([builds, answer] {
        ++*builds;
        return *answer;
    });

    // A failed build leaves the cache empty, so the next request builds again.
    const auto failed = await(fonts->loadFontFamilyNamesAndDescriptors());
    EXPECT_EQ(failed.error, text::CommonFontsError::nilFontDescriptors);
    EXPECT_FALSE(fonts->cachedFontFamilyNamesAndDescriptors());

    *answer = std::vector<QFont> { face("", "Bold") };
    const auto empty = await(fonts->loadFontFamilyNamesAndDescriptors());
    ASSERT_TRUE(empty.value);
    EXPECT_TRUE(empty.value->empty());
    ASSERT_TRUE(fonts->cachedFontFamilyNamesAndDescriptors());
    EXPECT_EQ(builds->load(), 2);

    // Cached, even empty: fulfilled at once, nothing built.
    *answer = std::vector<QFont> { face("H", "Bold") };
    const auto cached = await(fonts->loadFontFamilyNamesAndDescriptors());
    ASSERT_TRUE(cached.value);
    EXPECT_TRUE(cached.value->empty());
    EXPECT_EQ(builds->load(), 2);
}

TEST(CommonFontsTest, InstalledFontsListTheTestFamiliesWithTheirFaces)
{
    const auto list = await(CommonFonts::shared().loadFontFamilyNamesAndDescriptors());
    ASSERT_TRUE(list.value);
    const auto sans = std::find_if(list.value->begin(), list.value->end(),
        [](const auto& family) { return family.familyName == QStringLiteral("DejaVu Sans"); });
    ASSERT_NE(sans, list.value->end());
    EXPECT_GE(sans->descriptors.size(), 2U);
    for (std::size_t i = 1; i < list.value->size(); ++i) {
        EXPECT_LE((*list.value)[i - 1].familyName.compare((*list.value)[i].familyName, Qt::CaseInsensitive), 0);
    }
    // The second request is answered from the cache with the same list.
    const auto again = await(CommonFonts::shared().loadFontFamilyNamesAndDescriptors());
    EXPECT_EQ(again.value, list.value);
}

} // namespace
