#include <Model/GradientColor.hpp>

#include <gtest/gtest.h>

namespace model {
namespace {

namespace archive = platform::archive;
using archive::ArchiveObject;

const QColor red = QColor::fromRgbF(1, 0, 0, 1);
const QColor blue = QColor::fromRgbF(0, 0, 1, 0.5f);

// Stops at 0.2 (red) and 0.8 (blue) along the axis from (0, 0) to (10, 0).
GradientColor twoStops()
{
    return { { { red, 0.2f }, { blue, 0.8f } }, { 0, 0 }, { 10, 0 } };
}

// Colours keep 16-bit channels, so components come back within 1/65535.
void expectComponents(const common::RGBA& actual, const common::RGBA& expected)
{
    EXPECT_NEAR(actual.red, expected.red, 1e-4);
    EXPECT_NEAR(actual.green, expected.green, 1e-4);
    EXPECT_NEAR(actual.blue, expected.blue, 1e-4);
    EXPECT_NEAR(actual.alpha, expected.alpha, 1e-4);
}

struct PointCase {
    const char* name;
    QPointF point;
    common::RGBA expected;
};

TEST(GradientColor, ColourAtPoints)
{
    const common::RGBA first { 1, 0, 0, 1 };
    const common::RGBA second { 0, 0, 1, 0.5 };
    const std::vector<PointCase> cases {
        { "before the first stop", { 1, 0 }, first },
        { "beyond the last stop", { 9, 0 }, second },
        { "half way", { 5, 0 }, { 0.5, 0, 0.5, 0.75 } },
        { "before point0 takes position 0", { -20, 0 }, first },
        { "beyond point1 takes position 1", { 30, 0 }, second },
        { "off the axis takes its foot", { 5, 7 }, { 0.5, 0, 0.5, 0.75 } },
        { "at a stop", { 8, 0 }, second },
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectComponents(twoStops().color(c.point), c.expected);
    }
}

TEST(GradientColor, FewNodesAndDegenerateAxis)
{
    GradientColor gradient = twoStops();
    gradient.nodes.clear();
    EXPECT_EQ(gradient.color({ 5, 0 }), (common::RGBA { 0, 0, 0, 0 }));

    gradient.nodes = { { blue, 0.5f } };
    for (const QPointF point : { QPointF(-5, 0), QPointF(5, 0), QPointF(50, 3) }) {
        expectComponents(gradient.color(point), { 0, 0, 1, 0.5 });
    }

    // Every point of a degenerate axis lies at position 0.
    GradientColor degenerate { { { red, 0 }, { blue, 1 } }, { 3, 3 }, { 3, 3 } };
    expectComponents(degenerate.color({ 100, -100 }), { 1, 0, 0, 1 });
}

TEST(GradientColor, UnsortedStopsInterpolateBetweenNeighbours)
{
    // Stored order is used as it is: position 0.6 finds 0.9 as the first later stop, with 0.2 before it.
    const GradientColor gradient { { { red, 0.2f }, { blue, 0.9f }, { QColor(Qt::green), 0.5f } }, { 0, 0 }, { 1, 0 } };
    const common::RGBA at = gradient.color({ 0.6, 0 });
    const double fraction = (0.6f - 0.2f) / (0.9f - 0.2f);
    expectComponents(at, { 1 - fraction, 0, fraction, 1 - 0.5 * fraction });
}

TEST(GradientColor, EqualityAndHashing)
{
    using platform::hashing::hashOf;
    GradientColor other = twoStops();
    EXPECT_EQ(twoStops(), other);
    EXPECT_EQ(hashOf(twoStops()), hashOf(other));
    other.nodes[1].location = 0.81f;
    EXPECT_NE(twoStops(), other);
    other = twoStops();
    other.nodes.pop_back();
    EXPECT_NE(twoStops(), other);
    other = twoStops();
    other.nodes[0].location = -0.0f;
    GradientColor zero = twoStops();
    zero.nodes[0].location = 0.0f;
    EXPECT_EQ(other, zero);
    EXPECT_EQ(hashOf(other), hashOf(zero));
}

TEST(GradientColor, DictionaryRoundTrip)
{
    const archive::ObjectDictionary dictionary = twoStops().dictionaryRepresentation();
    ASSERT_EQ(dictionary.entries.size(), 3u);
    const auto* nodes = dictionary.find(u"n")->asArray();
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(nodes->size(), 2u);
    const auto* first = (*nodes)[0].asDictionary();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->entries.size(), 2u);
    EXPECT_EQ(first->find(u"c")->asColor()->toQColor(), red);
    EXPECT_EQ(first->find(u"l")->get<archive::Number>()->toDouble(), 0.2f);
    EXPECT_EQ(*dictionary.find(u"p1")->asBoxed<QPointF>(), QPointF(10, 0));

    EXPECT_EQ(GradientColor::fromDictionary(dictionary), twoStops());

    const GradientColor empty { {}, { 1, 2 }, { 3, 4 } };
    EXPECT_EQ(GradientColor::fromDictionary(empty.dictionaryRepresentation()), empty);
}

archive::ObjectDictionary withNodes(archive::ObjectArray nodes)
{
    archive::ObjectDictionary dictionary = twoStops().dictionaryRepresentation();
    dictionary.entries[0].second = ArchiveObject::array(std::move(nodes));
    return dictionary;
}

ArchiveObject node(std::vector<std::pair<QString, ArchiveObject>> entries)
{
    archive::ObjectDictionary dictionary;
    for (auto& [key, value] : entries) {
        dictionary.entries.emplace_back(ArchiveObject::string(key), std::move(value));
    }
    return ArchiveObject::dictionary(std::move(dictionary));
}

TEST(GradientColor, UnreadableDictionariesGiveNothing)
{
    const ArchiveObject good = node({ { "c", ArchiveObject::color(red) }, { "l", ArchiveObject::real(0.5) } });
    ASSERT_TRUE(GradientColor::fromDictionary(withNodes({ good })));

    struct Case {
        const char* name;
        archive::ObjectDictionary dictionary;
    };
    archive::ObjectDictionary noPoint = twoStops().dictionaryRepresentation();
    noPoint.entries.pop_back();
    archive::ObjectDictionary pointAsText = twoStops().dictionaryRepresentation();
    pointAsText.entries[1].second = ArchiveObject::string("{0, 0}");
    archive::ObjectDictionary nodesNotAList = twoStops().dictionaryRepresentation();
    nodesNotAList.entries[0].second = good;
    const std::vector<Case> cases {
        { "a node without a location", withNodes({ good, node({ { "c", ArchiveObject::color(red) } }) }) },
        { "an empty node", withNodes({ node({}) }) },
        { "a location that is text",
            withNodes({ node({ { "c", ArchiveObject::color(red) }, { "l", ArchiveObject::string("0.5") } }) }) },
        { "a location no float holds",
            withNodes({ node({ { "c", ArchiveObject::color(red) }, { "l", ArchiveObject::real(0.1) } }) }) },
        { "a colour that is not a colour",
            withNodes({ node({ { "c", ArchiveObject::string("red") }, { "l", ArchiveObject::real(0.5) } }) }) },
        { "a node that is not a dictionary", withNodes({ good, ArchiveObject::real(1) }) },
        { "no end point", noPoint },
        { "a point as text", pointAsText },
        { "nodes not a list", nodesNotAList },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GradientColor::fromDictionary(c.dictionary), std::nullopt) << c.name;
    }
}

TEST(GradientColor, PainterGradient)
{
    const std::optional<QLinearGradient> gradient = twoStops().cgGradient();
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->start(), QPointF(0, 0));
    EXPECT_EQ(gradient->finalStop(), QPointF(10, 0));
    ASSERT_EQ(gradient->stops().size(), 2);
    EXPECT_DOUBLE_EQ(gradient->stops()[0].first, 0.2f);
    EXPECT_EQ(gradient->stops()[1].second, blue);

    GradientColor outside = twoStops();
    outside.nodes[1].location = 1.5f;
    EXPECT_EQ(outside.cgGradient(), std::nullopt);
    EXPECT_EQ((GradientColor { {}, { 0, 0 }, { 1, 1 } }.cgGradient()), std::nullopt);
}

} // namespace
} // namespace model
