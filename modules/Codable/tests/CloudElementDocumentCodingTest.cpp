#include "CodableTestSupport.hpp"

namespace codable::testing {
namespace {

QJsonObject documentObject(const char* fixtureName, const char* key)
{
    return QJsonDocument::fromJson(fixture(fixtureName)).object()[QLatin1String(key)].toObject();
}

QJsonObject compositionDocument()
{
    return documentObject("cloud_element_document.json", "compositionDocument");
}

QJsonObject drawingSequenceDocument()
{
    return QJsonDocument::fromJson(fixture("drawing_sequence_document.json")).object();
}

template <typename Document> bool holds(const model::CloudKitElementDocument& document)
{
    return dynamic_cast<const model::ElementDocumentValue<Document>*>(document.elementDocument.get()) != nullptr;
}

QByteArray text(const QJsonObject& json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

TEST(CloudElementDocumentCoding, CompositionDocumentWinsWhenBothArePresent)
{
    const QJsonObject malformed { { QStringLiteral("brushSize"), QStringLiteral("big") } };
    const QJsonValue assets = QJsonArray {};
    const std::pair<QJsonObject, bool> cases[] = {
        { { { "assetMap", assets }, { "compositionDocument", compositionDocument() },
              { "drawingSequenceDocument", drawingSequenceDocument() } },
            true },
        { { { "assetMap", assets }, { "compositionDocument", compositionDocument() },
              { "drawingSequenceDocument", malformed } },
            true },
        { { { "assetMap", assets }, { "compositionDocument", QJsonValue::Null },
              { "drawingSequenceDocument", drawingSequenceDocument() } },
            false },
        { { { "assetMap", assets }, { "drawingSequenceDocument", drawingSequenceDocument() } }, false },
    };
    for (const auto& [json, isComposition] : cases) {
        const auto document = decode<model::CloudKitElementDocument>(text(json));
        EXPECT_EQ(holds<model::CompositionDocument>(document), isComposition);
        EXPECT_EQ(holds<model::DrawingSequenceDocument>(document), !isComposition);
    }
}

TEST(CloudElementDocumentCoding, ReadingFailsWithoutADocumentOrAssetMap)
{
    QJsonObject brokenComposition = compositionDocument();
    brokenComposition.remove(QStringLiteral("viewScale"));
    const std::pair<QJsonObject, Failure> cases[] = {
        { { { "assetMap", QJsonArray {} } }, { CloudKitElementDocumentError::elementDocumentNotDecodable, "" } },
        { { { "assetMap", QJsonArray {} }, { "compositionDocument", QJsonValue::Null },
              { "drawingSequenceDocument", QJsonValue::Null } },
            { CloudKitElementDocumentError::elementDocumentNotDecodable, "" } },
        { { { "compositionDocument", compositionDocument() } }, { JsonCodingError::keyNotFound, "assetMap" } },
        // A malformed composition document does not fall back to the drawing-sequence document.
        { { { "assetMap", QJsonArray {} }, { "compositionDocument", brokenComposition },
              { "drawingSequenceDocument", drawingSequenceDocument() } },
            { JsonCodingError::keyNotFound, "compositionDocument.viewScale" } },
        { { { "assetMap", QJsonArray { QStringLiteral("E0000000-0000-4000-8000-000000000001") } },
              { "compositionDocument", compositionDocument() } },
            { JsonCodingError::dataCorrupted, "assetMap" } },
        { { { "assetMap", QJsonArray { QStringLiteral("not-a-uuid"), QStringLiteral("a.png") } },
              { "compositionDocument", compositionDocument() } },
            { JsonCodingError::dataCorrupted, "assetMap[0]" } },
        { { { "assetMap", QJsonArray { QStringLiteral("E0000000-0000-4000-8000-000000000001"), 5 } },
              { "compositionDocument", compositionDocument() } },
            { JsonCodingError::typeMismatch, "assetMap[1]" } },
        { { { "assetMap", QJsonObject {} }, { "compositionDocument", compositionDocument() } },
            { JsonCodingError::typeMismatch, "assetMap" } },
    };
    std::vector<std::pair<QJsonObject, Failure>> all(std::begin(cases), std::end(cases));
    // An asset name is a file beside the document and nothing else.
    for (const QString& name : { QStringLiteral("../../.bashrc"), QStringLiteral("a/b.png"),
             QStringLiteral("..\\a.png"), QStringLiteral("a.png") + QChar(u'\0') + QStringLiteral(".mov"),
             QStringLiteral(".."), QStringLiteral("."), QString() }) {
        all.push_back({ { { "assetMap",
                              QJsonArray { QStringLiteral("E0000000-0000-4000-8000-000000000001"),
                                  QStringLiteral("a.png"), QStringLiteral("E0000000-0000-4000-8000-000000000002"),
                                  name } },
                            { "compositionDocument", compositionDocument() } },
            { JsonCodingError::dataCorrupted, "assetMap[3]" } });
    }
    for (const auto& [json, expected] : all) {
        SCOPED_TRACE(text(json).left(120).toStdString());
        expectDecodingFailure<model::CloudKitElementDocument>(text(json), expected);
    }
}

TEST(CloudElementDocumentCoding, AssetMapAlternatesUpperCaseIdsAndNames)
{
    const QUuid id = uuid("e0000000-0000-4000-8000-0000000000ab");
    const auto drawing = decode<model::DrawingSequenceDocument>(text(drawingSequenceDocument()));
    const model::CloudKitElementDocument document { { { id, QStringLiteral("picture.png") } },
        model::makeElementDocument(drawing) };
    const QJsonObject json = encodeObject(document);
    EXPECT_EQ(json[QStringLiteral("assetMap")].toArray(),
        (QJsonArray { QStringLiteral("E0000000-0000-4000-8000-0000000000AB"), QStringLiteral("picture.png") }));
    EXPECT_TRUE(json.contains(QStringLiteral("drawingSequenceDocument")));
    EXPECT_FALSE(json.contains(QStringLiteral("compositionDocument")));

    const model::CloudKitElementDocument empty { {}, model::makeElementDocument(drawing) };
    EXPECT_EQ(encodeObject(empty)[QStringLiteral("assetMap")].toArray(), QJsonArray {});

    // Either case reads; a repeated id keeps the later name.
    const QJsonObject mixed {
        { "assetMap",
            QJsonArray { QStringLiteral("e0000000-0000-4000-8000-0000000000ab"), QStringLiteral("first.png"),
                QStringLiteral("E0000000-0000-4000-8000-0000000000AB"), QStringLiteral("second.png") } },
        { "drawingSequenceDocument", drawingSequenceDocument() }
    };
    const auto read = decode<model::CloudKitElementDocument>(text(mixed));
    EXPECT_EQ(read.assetMap, (std::map<QUuid, QString> { { id, QStringLiteral("second.png") } }));
}

// A document of a kind that the JSON form does not know.
class ForeignDocument : public model::ElementDocument {
public:
    std::optional<QString> tags() const override { return std::nullopt; }
    std::optional<QString> title() const override { return std::nullopt; }
    QPointF viewCenter() const override { return {}; }
    double viewScale() const override { return 1; }
    std::shared_ptr<model::ElementDocument> setViewCenterScale(const QPointF&, double) const override
    {
        return std::make_shared<ForeignDocument>();
    }
};

TEST(CloudElementDocumentCoding, DocumentsOfAnotherKindAreNotWritten)
{
    for (const std::shared_ptr<const model::ElementDocument>& document :
        { std::shared_ptr<const model::ElementDocument>(std::make_shared<ForeignDocument>()),
            std::shared_ptr<const model::ElementDocument>() }) {
        QByteArray written = "untouched";
        const std::optional<Failure> failure = failureOf([&] {
            written = encode(model::CloudKitElementDocument { { { QUuid::createUuid(), "a" } }, document });
        });
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(describeError(failure->error), describe(CloudKitElementDocumentError::elementDocumentNotEncodable));
        EXPECT_EQ(written, "untouched");
    }
}

} // namespace
} // namespace codable::testing
