#include "CodableTestSupport.hpp"

namespace codable::testing {
namespace {

using Kind = model::ComposableElementWrapper::Kind;

const char* const cameraJson = R"({"id": "E0000000-0000-4000-8000-000000000001"})";
const char* const imageJson = R"({"id": "E0000000-0000-4000-8000-000000000002", "bounds": [[0, 0], [4, 3]]})";
const char* const videoJson = R"({"id": "E0000000-0000-4000-8000-000000000003", "bounds": [[0, 0], [4, 3]],
    "duration": 2.5, "transform": [1, 0, 0, 1, 0, 0]})";
const char* const brokenText = R"({"id": "E0000000-0000-4000-8000-000000000004"})";

std::string textJson(const std::string& alignment, const std::string& extra = {})
{
    return R"({"id": "E0000000-0000-4000-8000-000000000004", "alignment": )" + alignment + R"(,
        "fontAtlas": {"glyphDescriptorMap": [], "fontSize": 12, "margin": 1, "textureWidth": 8, "textureHeight": 8},
        "fontDescriptor": {}, "layoutRect": [[0, 0], [10, 10]], "margin": 2, "text": "Hi",
        "textColor": {"red": 0, "green": 0, "blue": 0, "alpha": 1})"
        + extra + "}";
}

std::string wrapper(std::initializer_list<std::pair<const char*, std::string>> members)
{
    std::string json = "{";
    for (const auto& [key, value] : members) {
        json += (json.size() > 1 ? ", \"" : "\"") + std::string(key) + "\": " + value;
    }
    return json + "}";
}

TEST(ElementWrapperCoding, KeysAreTriedInCaseOrder)
{
    const std::pair<std::string, Kind> cases[] = {
        { wrapper({ { "videoElement", videoJson } }), Kind::videoElement },
        { wrapper({ { "cameraElement", "null" }, { "videoElement", videoJson } }), Kind::videoElement },
        { wrapper({ { "imageElement", imageJson }, { "textElement", brokenText } }), Kind::imageElement },
        { wrapper({ { "videoElement", "\"ignored\"" }, { "cameraElement", cameraJson } }), Kind::cameraElement },
        { wrapper({ { "textElement", textJson("0") }, { "pdfElement", "null" } }), Kind::textElement },
        { wrapper({ { "cameraElement", R"({"id": "E0000000-0000-4000-8000-000000000001", "extra": [1, 2]})" } }),
            Kind::cameraElement },
    };
    for (const auto& [json, kind] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(decode<model::ComposableElementWrapper>(QByteArray::fromStdString(json)).kind(), kind);
    }
}

TEST(ElementWrapperCoding, NoElementOrABrokenFirstElementFails)
{
    const std::pair<std::string, Failure> cases[] = {
        { "{}", { CodableError::composableElementWrapperDecoderFailed, "" } },
        { wrapper({ { "movieElement", videoJson } }), { CodableError::composableElementWrapperDecoderFailed, "" } },
        { wrapper({ { "cameraElement", "null" }, { "composition", "null" } }),
            { CodableError::composableElementWrapperDecoderFailed, "" } },
        { wrapper({ { "textElement", brokenText }, { "videoElement", videoJson } }),
            { JsonCodingError::keyNotFound, "textElement.alignment" } },
        { wrapper({ { "imageElement", "[]" } }), { JsonCodingError::typeMismatch, "imageElement" } },
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        expectDecodingFailure<model::ComposableElementWrapper>(QByteArray::fromStdString(json), expected);
    }
}

TEST(ElementWrapperCoding, EveryKindIsWrittenUnderExactlyItsKey)
{
    const std::pair<model::ComposableElementWrapper, const char*> cases[] = {
        { model::CameraElement(QUuid::createUuid()), "cameraElement" },
        { model::Composition({ 0, 0, 1, 1 }, {}, QUuid::createUuid()), "composition" },
        { model::DrawingSequence(QUuid::createUuid(), {}, 24, std::nullopt, {}), "drawingSequence" },
        { model::ImageElement(QUuid::createUuid(), { 1, 2, 3, 4 }), "imageElement" },
        { model::PDFElement(QUuid::createUuid(), { 1, 2, 3, 4 }, 2), "pdfElement" },
        { model::TextElement(QUuid::createUuid(), model::TextAlignment::natural, std::nullopt, {}, QFont(), {}, 0,
              QStringLiteral("text"), rgba(0, 0, 0, 1)),
            "textElement" },
        { model::VideoElement(QUuid::createUuid(), { 1, 2, 3, 4 }, 9, QTransform()), "videoElement" },
    };
    for (const auto& [element, key] : cases) {
        const QJsonObject json = encodeObject(element);
        EXPECT_EQ(json.keys(), QStringList { QLatin1String(key) });
        const model::ComposableElementWrapper read = roundTrip(element);
        EXPECT_EQ(read, element) << key;
        EXPECT_NE(read.persistentStoreId(), element.persistentStoreId());
        EXPECT_TRUE(read.persistentStoreId()->isEmpty());
    }
}

TEST(TextElementCoding, AlignmentMustBeOneOfTheFive)
{
    for (int alignment = 0; alignment <= 4; ++alignment) {
        const auto element = decode<model::TextElement>(QByteArray::fromStdString(textJson(std::to_string(alignment))));
        EXPECT_EQ(static_cast<int>(element.alignment), alignment);
    }
    const std::pair<const char*, AnyError> cases[] = {
        { "5", CodableError::textAlignmentInvalid },
        { "255", CodableError::textAlignmentInvalid },
        { "256", CodableError::textAlignmentInvalid },
        { "-1", CodableError::textAlignmentInvalid },
        { "2.5", JsonCodingError::dataCorrupted },
        { "\"center\"", JsonCodingError::typeMismatch },
    };
    for (const auto& [alignment, error] : cases) {
        SCOPED_TRACE(alignment);
        expectDecodingFailure<model::TextElement>(
            QByteArray::fromStdString(textJson(alignment)), { error, "alignment" });
    }
}

TEST(TextElementCoding, FillColourIsOptional)
{
    EXPECT_FALSE(decode<model::TextElement>(QByteArray::fromStdString(textJson("0"))).fillColor.has_value());
    EXPECT_FALSE(decode<model::TextElement>(QByteArray::fromStdString(textJson("0", R"(, "fillColor": null)")))
                     .fillColor.has_value());
    const model::TextElement plain(QUuid::createUuid(), model::TextAlignment::left, std::nullopt, {}, QFont(), {}, 0,
        QStringLiteral("a"), rgba(1, 1, 1, 1));
    EXPECT_FALSE(encodeObject(plain).contains(QStringLiteral("fillColor")));
    model::TextElement filled = plain;
    filled.fillColor = rgba(0, 0, 1, 0.5);
    EXPECT_EQ(roundTrip(filled), filled);
}

TEST(TextElementCoding, FontKeepsOnlyItsNameAndSize)
{
    QFont named;
    named.setFamily(QStringLiteral("DejaVu Serif"));
    QFont sized;
    sized.setPointSizeF(31.5);
    QFont styled = named;
    styled.setPointSizeF(20);
    styled.setBold(true);
    styled.setItalic(true);
    QFont namedAndSized = named;
    namedAndSized.setPointSizeF(20);
    const std::tuple<QFont, const char*, QFont> cases[] = {
        { QFont(), R"({})", QFont() },
        { named, R"({"name": "DejaVu Serif"})", named },
        { sized, R"({"size": 31.5})", sized },
        { styled, R"({"name": "DejaVu Serif", "size": 20})", namedAndSized },
    };
    for (const auto& [font, written, read] : cases) {
        SCOPED_TRACE(written);
        const model::TextElement element(QUuid::createUuid(), model::TextAlignment::left, std::nullopt, {}, font, {}, 0,
            QStringLiteral("a"), rgba(1, 1, 1, 1));
        EXPECT_EQ(encodeObject(element)[QStringLiteral("fontDescriptor")].toObject(),
            QJsonDocument::fromJson(written).object());
        const QFont readFont = roundTrip(element).fontDescriptor;
        EXPECT_EQ(readFont, read);
        EXPECT_EQ(readFont.resolveMask(), read.resolveMask());
    }
}

// Sizes from 65536 points on crash the font engine when the text is laid out.
TEST(TextElementCoding, FontSizesBeyondTheLargestAreRefused)
{
    auto withSize = [](const std::string& size) {
        std::string json = textJson("0");
        const std::string empty = R"("fontDescriptor": {})";
        json.replace(
            json.find(empty), empty.size(), R"("fontDescriptor": {"name": "DejaVu Sans", "size": )" + size + "}");
        return QByteArray::fromStdString(json);
    };
    EXPECT_EQ(
        decode<model::TextElement>(withSize("4096")).fontDescriptor.pointSizeF(), model::TextElement::largestFontSize);
    for (const char* size : { "4096.5", "65535", "65536", "1e300" }) {
        SCOPED_TRACE(size);
        expectDecodingFailure<model::TextElement>(
            withSize(size), { JsonCodingError::dataCorrupted, "fontDescriptor.size" });
    }
}

TEST(TextElementCoding, ColoursComeBackAsTheirRgbComponents)
{
    const QColor grey = QColor::fromRgbF(0.5f, 0.5f, 0.5f).toHsl();
    const QColor wide = QColor::fromRgbF(1.5f, 0.25f, -0.5f, 1);
    const model::TextElement element(
        QUuid::createUuid(), model::TextAlignment::left, wide, {}, QFont(), {}, 0, QStringLiteral("a"), grey);
    const model::TextElement read = roundTrip(element);
    EXPECT_EQ(common::rgba(read.textColor), common::rgba(grey));
    EXPECT_EQ(read.textColor.spec(), QColor::Rgb);
    EXPECT_EQ(common::rgba(*read.fillColor), common::rgba(wide));
}

TEST(PDFElementCoding, PageTicksAreNullWhenAbsent)
{
    const model::PDFElement bare(QUuid::createUuid(), { 0, 0, 10, 20 }, 4);
    const QJsonObject json = encodeObject(bare);
    ASSERT_TRUE(json.contains(QStringLiteral("pageTicks")));
    EXPECT_TRUE(json[QStringLiteral("pageTicks")].isNull());
    EXPECT_FALSE(roundTrip(bare).pageTicks.has_value());

    const char* const missing = R"({"id": "E0000000-0000-4000-8000-000000000001", "bounds": [[0, 0], [1, 1]],
        "pageCount": 9})";
    EXPECT_FALSE(decode<model::PDFElement>(missing).pageTicks.has_value());

    // Ticks are taken as they stand, without a check against the page count.
    const model::PDFElement paged(
        QUuid::createUuid(), { 0, 0, 10, 20 }, 1, std::vector<model::PDFPageTick> { { 0, 3 }, { 60, 7 } });
    EXPECT_EQ(roundTrip(paged), paged);
    const model::PDFElement emptyTicks(QUuid::createUuid(), { 0, 0, 1, 1 }, 0, std::vector<model::PDFPageTick> {});
    ASSERT_TRUE(roundTrip(emptyTicks).pageTicks.has_value());
}

TEST(VideoElementCoding, AllFourKeysAreRequired)
{
    const model::VideoElement element(QUuid::createUuid(), { 1, 2, 3, 4 }, 12.25, QTransform(0, -1, 1, 0, 0, 1920));
    EXPECT_EQ(roundTrip(element), element);
    for (const char* key : { "id", "bounds", "duration", "transform" }) {
        QJsonObject json = QJsonDocument::fromJson(videoJson).object();
        json.remove(QLatin1String(key));
        SCOPED_TRACE(key);
        expectDecodingFailure<model::VideoElement>(
            QJsonDocument(json).toJson(QJsonDocument::Compact), { JsonCodingError::keyNotFound, key });
    }
}

} // namespace
} // namespace codable::testing
