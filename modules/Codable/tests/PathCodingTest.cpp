#include "CodableTestSupport.hpp"

namespace codable::testing {
namespace {

namespace geometry = platform::geometry;

struct ElementCase {
    const char* json;
    geometry::PathElement expected;
};

TEST(PathCoding, ElementObjectsReadByTheFirstKeyThatHoldsAValue)
{
    const ElementCase cases[] = {
        { R"({"m": [1, 2]})", geometry::PathElement::move({ 1, 2 }) },
        { R"({"l": [1, 2]})", geometry::PathElement::line({ 1, 2 }) },
        { R"({"q": [[1, 2], [3, 4]]})", geometry::PathElement::quadCurve({ 1, 2 }, { 3, 4 }) },
        { R"({"q": [[1, 2], [3, 4], [5, 6]]})", geometry::PathElement::quadCurve({ 1, 2 }, { 3, 4 }) },
        { R"({"c": [[1, 2], [3, 4], [5, 6]]})", geometry::PathElement::cubicCurve({ 1, 2 }, { 3, 4 }, { 5, 6 }) },
        { R"({"s": true})", geometry::PathElement::close() },
        { R"({"s": false})", geometry::PathElement::close() },
        { R"({"s": null})", geometry::PathElement::close() },
        { R"({"m": [1, 2], "l": [3, 4]})", geometry::PathElement::move({ 1, 2 }) },
        { R"({"l": [1, 2], "s": true})", geometry::PathElement::line({ 1, 2 }) },
        { R"({"m": null, "l": [1, 2]})", geometry::PathElement::line({ 1, 2 }) },
        { R"({"l": [1, 2], "z": 5})", geometry::PathElement::line({ 1, 2 }) },
        { R"({"m": [1, 2, 9]})", geometry::PathElement::move({ 1, 2 }) },
        { R"({"c": null, "s": 7})", geometry::PathElement::close() },
    };
    for (const ElementCase& testCase : cases) {
        SCOPED_TRACE(testCase.json);
        EXPECT_EQ(decode<geometry::PathElement>(testCase.json), testCase.expected);
    }
}

TEST(PathCoding, ElementObjectsThatFormNoElementFail)
{
    const std::pair<const char*, Failure> cases[] = {
        { R"({})", { CodableError::pathElementTypeInvalid, "" } },
        { R"({"z": [1, 2]})", { CodableError::pathElementTypeInvalid, "" } },
        { R"({"m": null})", { CodableError::pathElementTypeInvalid, "" } },
        { R"({"q": [[1, 2]]})", { CodableError::pathElementTypeInvalid, "" } },
        { R"({"c": [[1, 2], [3, 4]]})", { CodableError::pathElementTypeInvalid, "" } },
        { R"({"m": "1, 2"})", { JsonCodingError::typeMismatch, "m" } },
        { R"({"m": [1]})", { JsonCodingError::valueNotFound, "m" } },
        { R"({"l": [1, "2"]})", { JsonCodingError::typeMismatch, "l" } },
        { R"({"q": [[1, 2], 3]})", { JsonCodingError::typeMismatch, "q[1]" } },
        // A malformed first key ends the read, even when a later key would do.
        { R"({"m": {}, "s": true})", { JsonCodingError::typeMismatch, "m" } },
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        expectDecodingFailure<geometry::PathElement>(json, expected);
    }
}

TEST(PathCoding, EveryKindIsWrittenUnderItsKey)
{
    geometry::Path path;
    path.moveTo({ 0, 0 });
    path.lineTo({ 10, 0 });
    path.quadTo({ 20, 0 }, { 20, 10 });
    path.cubicTo({ 20, 20 }, { 10, 30 }, { 0, 30 });
    path.close();
    const QJsonObject json = encodeObject(*CodableCGPath::make(path));
    const QJsonDocument expected = QJsonDocument::fromJson(R"({"elements": [{"m": [0, 0]}, {"l": [10, 0]},
        {"q": [[20, 0], [20, 10]]}, {"c": [[20, 20], [10, 30], [0, 30]]}, {"s": true}]})");
    EXPECT_EQ(json, expected.object());
}

TEST(PathCoding, PathsComeBackElementForElement)
{
    geometry::Path quads;
    quads.moveTo({ 0, 0 });
    quads.quadTo({ 5, 5 }, { 10, 0 });
    quads.quadTo({ 15, -5 }, { 20, 0 });
    geometry::Path subpaths;
    subpaths.moveTo({ 0, 0 });
    subpaths.lineTo({ 1, 1 });
    subpaths.close();
    subpaths.moveTo({ 5, 5 });
    subpaths.lineTo({ 6, 5 });
    subpaths.moveTo({ 9, 9 });
    subpaths.cubicTo({ 0.1, 0.2 }, { 1e-9, 12345.678 }, { -3.5, 2 });
    const geometry::Path paths[] = { geometry::Path {}, quads, subpaths };
    for (const geometry::Path& path : paths) {
        const CodableCGPath read = roundTrip(*CodableCGPath::make(path));
        EXPECT_EQ(read.cgPath(), path);
        EXPECT_EQ(read.cgPath().elements().size(), path.elements().size());
    }
    EXPECT_EQ(
        encodeObject(*CodableCGPath::make(geometry::Path {})), QJsonDocument::fromJson(R"({"elements": []})").object());
}

TEST(PathCoding, AbsentPathHasNoForm)
{
    EXPECT_FALSE(CodableCGPath::make(std::nullopt).has_value());
}

TEST(PathCoding, PathObjectNeedsItsElements)
{
    expectDecodingFailure<CodableCGPath>(R"({})", { JsonCodingError::keyNotFound, "elements" });
    expectDecodingFailure<CodableCGPath>(
        R"({"elements": [{"m": [0, 0]}, {"x": 1}]})", { CodableError::pathElementTypeInvalid, "elements[1]" });
}

TEST(PathCoding, SegmentBeforeTheFirstMoveIsKeptInTheFormButAddsNothingToThePath)
{
    const CodableCGPath read = decode<CodableCGPath>(R"({"elements": [{"l": [1, 2]}, {"m": [3, 4]}]})");
    EXPECT_EQ(read.elements.size(), 2u);
    geometry::Path expected;
    expected.moveTo({ 3, 4 });
    EXPECT_EQ(read.cgPath(), expected);
}

} // namespace
} // namespace codable::testing
