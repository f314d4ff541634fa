#include "CodableTestSupport.hpp"

#include <cmath>
#include <limits>

namespace codable::testing {
namespace {

const char* const imageJson = R"({"id": "E0000000-0000-4000-8000-000000000002", "bounds": [[0, 0], [4, 3]]})";

TEST(JsonConventions, UuidsReadInEitherCaseAndAreWrittenInUpperCase)
{
    const std::pair<const char*, std::optional<JsonCodingError>> cases[] = {
        { "\"6BA7B810-9DAD-11D1-80B4-00C04FD430C8\"", std::nullopt },
        { "\"6ba7b810-9dad-11d1-80b4-00c04fd430c8\"", std::nullopt },
        { "\"6ba7B810-9DAD-11d1-80b4-00C04fd430c8\"", std::nullopt },
        { "\"{6ba7b810-9dad-11d1-80b4-00c04fd430c8}\"", JsonCodingError::dataCorrupted },
        { "\"6ba7b8109dad11d180b400c04fd430c8\"", JsonCodingError::dataCorrupted },
        { "\"6ba7b810-9dad-11d1-80b4-00c04fd430cg\"", JsonCodingError::dataCorrupted },
        { "\"6ba7b810+9dad-11d1-80b4-00c04fd430c8\"", JsonCodingError::dataCorrupted },
        { "\"\"", JsonCodingError::dataCorrupted },
        { "42", JsonCodingError::typeMismatch },
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        const QByteArray json = QByteArray(R"({"id": )") + text + "}";
        const std::optional<Failure> failure = decodingFailure<model::CameraElement>(json);
        ASSERT_EQ(failure.has_value(), error.has_value());
        if (failure) {
            EXPECT_EQ(describeError(failure->error), describe(*error));
            EXPECT_EQ(failure->path, "id");
        } else {
            EXPECT_EQ(decode<model::CameraElement>(json).id(), uuid("6ba7b810-9dad-11d1-80b4-00c04fd430c8"));
        }
    }
    const model::CameraElement camera(uuid("6ba7b810-9dad-11d1-80b4-00c04fd430c8"));
    EXPECT_EQ(
        encodeObject(camera)[QStringLiteral("id")].toString(), QStringLiteral("6BA7B810-9DAD-11D1-80B4-00C04FD430C8"));
}

TEST(JsonConventions, NullIsAbsentForOptionalKeysAndMissingForRequiredOnes)
{
    const QByteArray withNullOptional = R"({"id": "E0000000-0000-4000-8000-000000000001", "bounds": [[0, 0], [1, 1]],
        "pageCount": 1, "pageTicks": null})";
    EXPECT_FALSE(decode<model::PDFElement>(withNullOptional).pageTicks.has_value());
    const std::pair<QByteArray, JsonCodingError> cases[] = {
        { R"({"id": null, "bounds": [[0, 0], [1, 1]]})", JsonCodingError::valueNotFound },
        { R"({"bounds": [[0, 0], [1, 1]]})", JsonCodingError::keyNotFound },
    };
    for (const auto& [json, error] : cases) {
        expectDecodingFailure<model::ImageElement>(json, { error, "id" });
    }
}

TEST(JsonConventions, UnknownKeysAreIgnoredAndIdentifiersKept)
{
    const QByteArray json = R"({"id": "E0000000-0000-4000-8000-000000000002", "bounds": [[0, 0], [4, 3]],
        "persistentStoreId": "x-coredata://store/ImageElement/p1", "future": {"nested": [1, 2]}})";
    const auto image = decode<model::ImageElement>(json);
    EXPECT_EQ(image.id(), uuid("E0000000-0000-4000-8000-000000000002"));
    EXPECT_EQ(image.bounds, QRectF(0, 0, 4, 3));
    EXPECT_TRUE(image.persistentStoreId()->isEmpty());
    // Two reads of one text share nothing.
    EXPECT_NE(decode<model::ImageElement>(imageJson).persistentStoreId(), image.persistentStoreId());
    EXPECT_FALSE(encodeObject(image).contains(QStringLiteral("persistentStoreId")));
}

TEST(JsonConventions, ShapesOfPlatformValuesAreChecked)
{
    const std::pair<const char*, std::optional<JsonCodingError>> cases[] = {
        { R"([[0, 0], [4, 3]])", std::nullopt },
        { R"([[0, 0, 9], [4, 3], [7]])", std::nullopt },
        { R"([[0, 0]])", JsonCodingError::valueNotFound },
        { R"([0, 0, 4, 3])", JsonCodingError::typeMismatch },
        { R"({"x": 0, "y": 0, "width": 4, "height": 3})", JsonCodingError::typeMismatch },
        { R"([[0, "0"], [4, 3]])", JsonCodingError::typeMismatch },
        { R"([[0, true], [4, 3]])", JsonCodingError::typeMismatch },
        { R"([["+Infinity", "-Infinity"], [4, 3]])", std::nullopt },
        { R"([["Infinity", 0], [4, 3]])", JsonCodingError::typeMismatch },
        { R"([["NaN", 0], [4, 3]])", JsonCodingError::typeMismatch },
    };
    for (const auto& [bounds, error] : cases) {
        SCOPED_TRACE(bounds);
        const QByteArray json
            = QByteArray(R"({"id": "E0000000-0000-4000-8000-000000000002", "bounds": )") + bounds + "}";
        const std::optional<Failure> failure = decodingFailure<model::ImageElement>(json);
        ASSERT_EQ(failure.has_value(), error.has_value());
        if (failure) {
            EXPECT_EQ(describeError(failure->error), describe(*error));
            EXPECT_EQ(failure->path.rfind("bounds", 0), 0u) << failure->path;
        }
    }
}

TEST(JsonConventions, TheNullRectangleReadsBackEqualAndFiniteRectanglesStayNumbers)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const QRectF nullRectangle(infinity, infinity, 0, 0);
    // An empty drawing's bounds, inside a project holding it in an empty frame.
    const model::Drawing empty(QUuid::createUuid(), nullRectangle, std::nullopt, 0);
    const model::DrawingSequence sequence(QUuid::createUuid(), std::vector<model::Drawing> { empty }, 12, std::nullopt,
        platform::geometry::Offset { 1, 1 });
    const model::Composition composition(
        nullRectangle, { makeLayer({ .element = model::ComposableElementWrapper(sequence) }) }, QUuid::createUuid());
    const model::Composition read = roundTrip(composition);
    EXPECT_TRUE(platform::geometry::exactlyEqual(read.canvasFrame, nullRectangle));
    const auto* readSequence = read.composedElements.at(0).element.drawingSequence();
    ASSERT_NE(readSequence, nullptr);
    EXPECT_TRUE(platform::geometry::exactlyEqual(readSequence->drawings.at(0).bounds, nullRectangle));
    EXPECT_EQ(encodeObject(empty).value(QStringLiteral("bounds")).toArray(),
        (QJsonArray { QJsonArray { QStringLiteral("+Infinity"), QStringLiteral("+Infinity") }, QJsonArray { 0, 0 } }));

    const model::ImageElement finite(QUuid::createUuid(), QRectF(-1.5, 2, 4, 3));
    EXPECT_EQ(encodeObject(finite).value(QStringLiteral("bounds")).toArray(),
        (QJsonArray { QJsonArray { -1.5, 2 }, QJsonArray { 4, 3 } }));
    // Not a number is still refused.
    const model::ImageElement undefined(QUuid::createUuid(), QRectF(std::nan(""), 0, 1, 1));
    const std::optional<Failure> failure = failureOf([&] { static_cast<void>(encode(undefined)); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(describeError(failure->error), describe(JsonCodingError::invalidValue));
}

TEST(JsonConventions, IntegersKeepAllSixtyFourBits)
{
    constexpr std::int64_t aboveDoublePrecision = (std::int64_t { 1 } << 53) + 1;
    const model::PDFElement element(QUuid::createUuid(), { 0, 0, 1, 1 }, 2,
        std::vector<model::PDFPageTick> { { aboveDoublePrecision, std::numeric_limits<std::int64_t>::min() },
            { std::numeric_limits<std::int64_t>::max(), 1 } });
    const QByteArray json = encode(element);
    EXPECT_TRUE(json.contains("9007199254740993"));
    const model::PDFElement read = decode<model::PDFElement>(json);
    ASSERT_EQ(read.pageTicks->size(), 2U);
    EXPECT_EQ(read.pageTicks->front().tick, aboveDoublePrecision);
    EXPECT_EQ(read.pageTicks->front().pageIndex, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(read.pageTicks->back().tick, std::numeric_limits<std::int64_t>::max());
}

TEST(JsonConventions, NumbersThatAreNotFiniteFailTheWriteNamingTheirKey)
{
    const double notFinite[]
        = { std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    for (const double value : notFinite) {
        const model::Composition composition({ 0, 0, 1, 1 }, { makeLayer({}) }, QUuid::createUuid());
        model::CompositionDocument document(composition, std::nullopt, model::CameraDevice::wideAngleCamera,
            model::CameraPosition::back, model::CaptureType::video, std::nullopt, model::GifFrameRate::cs8,
            std::nullopt, std::nullopt, false, false, 1, model::Orientation::landscape, model::OutputResolution::high,
            0, std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, { 0, 0 }, value);
        QByteArray written = "untouched";
        std::optional<Failure> failure = failureOf([&] { written = encode(document); });
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(describeError(failure->error), describe(JsonCodingError::invalidValue));
        EXPECT_EQ(failure->path, "viewScale");
        EXPECT_EQ(written, "untouched");

        document.viewScale = 1;
        document.composition.composedElements[0].audioLevel = static_cast<float>(value);
        failure = failureOf([&] { written = encode(document); });
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->path, "composition.composedElements[0].audioLevel");
    }
}

TEST(JsonConventions, TextOutsideTheLimitsIsRefused)
{
    const JsonReadingLimits tight { 200, 6, 10 };
    const JsonDecoder decoder(sharedDispatch(), tight);
    const auto failure = [&]<typename T>(const QByteArray& json, T*) {
        return failureOf([&] { static_cast<void>(decoder.decode<T>(json)); });
    };
    const std::pair<std::optional<Failure>, JsonCodingError> cases[] = {
        { failure(QByteArray(imageJson) + QByteArray(200, ' '), static_cast<model::ImageElement*>(nullptr)),
            JsonCodingError::dataCorrupted },
        { failure(R"({"elements": [{"symbol": {"elements": [{"symbol": {"elements": []}}]}}]})",
              static_cast<model::Symbol*>(nullptr)),
            JsonCodingError::dataCorrupted },
        { failure(R"({"elements": [{"m": [0, 0]}, {"l": [1)", static_cast<CodableCGPath*>(nullptr)),
            JsonCodingError::dataCorrupted },
        { failure(R"([{"m": [0, 0]}])", static_cast<CodableCGPath*>(nullptr)), JsonCodingError::typeMismatch },
        { failure("", static_cast<CodableCGPath*>(nullptr)), JsonCodingError::dataCorrupted },
    };
    for (const auto& [result, error] : cases) {
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(describeError(result->error), describe(error));
    }
    // A selection of more indexes than the limit allows is refused before it is built.
    const QByteArray runs = R"({"indexes": [{"location": 0, "length": 9223372036854775807}]})";
    const auto indexSet = QJsonDocument::fromJson(runs).object();
    QJsonObject document = QJsonDocument::fromJson(fixture("drawing_sequence_document.json")).object();
    document[QStringLiteral("selectedElementIndexSet")] = indexSet;
    expectDecodingFailure<model::DrawingSequenceDocument>(QJsonDocument(document).toJson(QJsonDocument::Compact),
        { JsonCodingError::dataCorrupted, "selectedElementIndexSet" });
}

TEST(JsonConventions, EncoderWritesSortedKeysPrettyOrCompact)
{
    const model::ImageElement image(uuid("E0000000-0000-4000-8000-000000000002"), { 0, 0, 4, 3 });
    JsonEncoder compact;
    compact.prettyPrinted = false;
    EXPECT_EQ(compact.encode(image), R"({"bounds":[[0,0],[4,3]],"id":"E0000000-0000-4000-8000-000000000002"})");
    EXPECT_EQ(JsonEncoder().encode(image), QJsonDocument::fromJson(compact.encode(image)).toJson());
}

} // namespace
} // namespace codable::testing
