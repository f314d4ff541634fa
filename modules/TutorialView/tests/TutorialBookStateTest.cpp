#include <TutorialView/TutorialBookState.hpp>

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>
#include <variant>

namespace tutorial_view {
namespace {

QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

const char* page = R"({"id": "p", "assetSize": [1920, 1080], "assetType": "image", "assetFilename": "a.png"})";

QByteArray book(
    const QByteArray& extra, const QByteArray& pages = QByteArray("[") + page + "," + page + "," + page + "]")
{
    return "{\"tutorialKey\": \"whats-new\", \"pages\": " + pages + extra + "}";
}

using Outcome = std::variant<std::monostate, TutorialBookStateError, TutorialPageStateError>;

Outcome decode(const QByteArray& json, TutorialBookState* result = nullptr)
{
    try {
        const auto state = TutorialBookState::fromDictionary(QJsonDocument::fromJson(json).object());
        if (result != nullptr) {
            *result = state;
        }
        return std::monostate {};
    } catch (const TutorialBookStateException& error) {
        return error.code();
    } catch (const TutorialPageStateException& error) {
        return error.code();
    }
}

TEST(TutorialBookStateTest, TheCurrentPageIsClampedIntoTheBook)
{
    struct Case {
        QByteArray extra;
        int index;
    };
    const Case cases[] = { { ", \"currentPageIndex\": 5", 2 }, { ", \"currentPageIndex\": -3", 0 },
        { ", \"currentPageIndex\": \"2\"", 0 }, { "", 0 }, { ", \"currentPageIndex\": 1", 1 },
        { ", \"currentPageIndex\": 1.5", 0 }, { ", \"currentPageIndex\": 2147483647", 2 },
        { ", \"currentPageIndex\": 2147483648", 2 }, { ", \"currentPageIndex\": 1e300", 2 } };
    for (const auto& [extra, index] : cases) {
        TutorialBookState state;
        ASSERT_EQ(decode(book(extra), &state), Outcome {}) << extra.constData();
        EXPECT_EQ(state.currentPageIndex, index) << extra.constData();
        EXPECT_EQ(state.title, QStringLiteral("Untitled"));
    }
    TutorialBookState empty;
    ASSERT_EQ(decode(book("", "[]"), &empty), Outcome {});
    EXPECT_EQ(empty.currentPageIndex, -1);
}

TEST(TutorialBookStateTest, TheFirstFailureDecidesTheError)
{
    struct Case {
        const char* name;
        QByteArray json;
        Outcome outcome;
    };
    const Case cases[] = {
        { "no key", "{\"pages\": []}", TutorialBookStateError::tutorialKeyNotFound },
        { "no pages", "{\"tutorialKey\": \"k\"}", TutorialBookStateError::pagesNotFound },
        { "a string among the pages", book("", QByteArray("[") + page + ", \"x\"]"),
            TutorialBookStateError::pagesNotFound },
        { "neither id nor size", book("", "[{\"assetType\": \"image\", \"assetFilename\": \"a\"}]"),
            TutorialPageStateError::idNotFound },
        { "one number of size",
            book("", "[{\"id\": \"p\", \"assetSize\": [1], \"assetType\": \"image\", \"assetFilename\": \"a\"}]"),
            TutorialPageStateError::assetSizeNotFound },
        { "three numbers of size",
            book("", "[{\"id\": \"p\", \"assetSize\": [1, 2, 3], \"assetType\": \"image\", \"assetFilename\": \"a\"}]"),
            TutorialPageStateError::assetSizeNotFound },
        { "unknown kind",
            book("", "[{\"id\": \"p\", \"assetSize\": [1, 2], \"assetType\": \"gif\", \"assetFilename\": \"a\"}]"),
            TutorialPageStateError::assetNotFound },
        { "no file", book("", "[{\"id\": \"p\", \"assetSize\": [1, 2], \"assetType\": \"video\"}]"),
            TutorialPageStateError::assetNotFound },
        { "one bad page among good ones", book("", QByteArray("[") + page + ", {\"id\": 3}]"),
            TutorialPageStateError::idNotFound },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode(c.json), c.outcome) << c.name;
    }
}

TEST(TutorialBookStateTest, OptionalFieldsOfTheWrongShapeAreLeftOut)
{
    const auto state = TutorialPageState::fromDictionary(object(
        R"({"id": "p", "assetSize": [1920.5, 1080], "assetType": "video", "assetFilename": "a.webm",
            "cropRect": [0, 0, 960], "body": 4, "title": "Cut it out"})"));
    EXPECT_FALSE(state.cropRect);
    EXPECT_FALSE(state.body);
    EXPECT_EQ(state.title, QStringLiteral("Cut it out"));
    EXPECT_EQ(state.assetSize, QSizeF(1920.5, 1080));
    const auto cropped = TutorialPageState::fromDictionary(object(
        R"({"id": "p", "assetSize": [1, 1], "assetType": "image", "assetFilename": "a", "cropRect": [0, 0.5, 1, 0.5]})"));
    EXPECT_EQ(cropped.cropRect, QRectF(0, 0.5, 1, 0.5));
    const auto object3 = TutorialPageState::fromDictionary(object(
        R"({"id": "p", "assetSize": [1, 1], "assetType": "image", "assetFilename": "a", "cropRect": {"x": 0}})"));
    EXPECT_FALSE(object3.cropRect);
    EXPECT_NE(cropped, object3);
}

} // namespace
} // namespace tutorial_view
