#include <Model/CameraElement.hpp>
#include <Model/ColorEquality.hpp>
#include <Model/DrawingSequence.hpp>
#include <Model/ImageElement.hpp>
#include <Model/PDFElement.hpp>
#include <Model/TextElement.hpp>
#include <Model/VideoElement.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace model {
namespace {

using platform::hashing::hashOf;

const QUuid elementId { "{3f2a1b0c-9d8e-4f7a-8b6c-5d4e3f2a1b0c}" };

Drawing drawing(const QUuid& id, std::int32_t version, QRectF bounds = QRectF(0, 0, 10, 10))
{
    return Drawing(id, bounds, std::nullopt, version);
}

DrawingSequence sequence(std::vector<Drawing> drawings, std::int64_t framesPerSecond = 12)
{
    return DrawingSequence(elementId, std::move(drawings), framesPerSecond, QString("prop"), { 1, 2 });
}

TextElement text()
{
    return TextElement(elementId, TextAlignment::center, std::nullopt, FontAtlas {}, QFont("DejaVu Sans", 24),
        QRectF(0, 0, 100, 50), 10, QString("Hello"), QColor(0, 0, 255));
}

PDFElement pdf()
{
    return PDFElement(elementId, QRectF(0, 0, 612, 792), 3, std::vector<PDFPageTick> { { 0, 0 }, { 60, 1 } });
}

VideoElement video()
{
    return VideoElement(elementId, QRectF(0, 0, 1920, 1080), 600, QTransform(0, 1, -1, 0, 1080, 0));
}

// Every record compares and hashes equal to itself and unequal after any one compared field changes.
template <typename Record>
void expectEachChangeMatters(const Record& base, const std::vector<std::function<void(Record&)>>& changes)
{
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Record changed = base;
        changes[i](changed);
        EXPECT_NE(changed, base) << "change " << i;
        EXPECT_NE(hashOf(changed), hashOf(base)) << "change " << i;
    }
}

TEST(ElementKindsTest, CompareAndHashTheirListedFields)
{
    expectEachChangeMatters<ImageElement>(
        ImageElement(elementId, QRectF(0, 0, 4, 3)), { [](ImageElement& e) { e.bounds.setWidth(5); } });
    expectEachChangeMatters<PDFElement>(pdf(),
        {
            [](PDFElement& e) { e.bounds.moveLeft(1); },
            [](PDFElement& e) { e.pageCount = 4; },
            [](PDFElement& e) { e.pageTicks->back().pageIndex = 2; },
            [](PDFElement& e) { e.pageTicks->pop_back(); },
        });
    expectEachChangeMatters<VideoElement>(video(),
        {
            [](VideoElement& e) { e.bounds.setHeight(1); },
            [](VideoElement& e) { e.duration = 601; },
            [](VideoElement& e) { e.transform.translate(0, 1); },
        });
    expectEachChangeMatters<TextElement>(text(),
        {
            [](TextElement& e) { e.alignment = TextAlignment::natural; },
            [](TextElement& e) { e.fillColor = QColor(0, 0, 255); },
            [](TextElement& e) { e.fontDescriptor.setPointSize(30); },
            [](TextElement& e) { e.layoutRect.setWidth(99); },
            [](TextElement& e) { e.margin = 11; },
            [](TextElement& e) { e.text = "hello"; },
            [](TextElement& e) { e.textColor = QColor(0, 0, 254); },
        });
    const QUuid frame = QUuid::createUuid();
    expectEachChangeMatters<DrawingSequence>(sequence({ drawing(frame, 1) }),
        {
            [](DrawingSequence& e) { e.drawings.front().version = 2; },
            [](DrawingSequence& e) { e.drawings.front().bounds.moveTop(1); },
            [](DrawingSequence& e) { e.drawings.clear(); },
            [](DrawingSequence& e) { e.framesPerSecond = 24; },
            [](DrawingSequence& e) { e.propGuid = std::nullopt; },
            [](DrawingSequence& e) { e.stride.vertical = 3; },
        });
}

TEST(ElementKindsTest, StoreIdentifierTakesNoPartAndIsSharedByCopies)
{
    CameraElement camera(elementId);
    const CameraElement sameId(elementId);
    EXPECT_NE(camera.persistentStoreId(), sameId.persistentStoreId());
    EXPECT_EQ(camera, sameId);
    EXPECT_EQ(hashOf(camera), hashOf(sameId));

    const CameraElement copy = camera;
    camera.persistentStoreId()->setObjectIdentifier(42);
    EXPECT_EQ(copy.persistentStoreId()->objectIdentifier<int>(), camera.persistentStoreId()->objectIdentifier<int>());
    EXPECT_TRUE(sameId.persistentStoreId()->isEmpty());

    camera.setId(QUuid::createUuid());
    EXPECT_NE(camera, copy);
}

TEST(ElementKindsTest, DrawingSequenceSeesFrameContentOnlyThroughVersions)
{
    const QUuid frame = QUuid::createUuid();
    Drawing withElements = drawing(frame, 3);
    withElements.elements = std::vector<DrawingElementWrapper> { DrawingElementWrapper(Symbol {}) };
    EXPECT_EQ(sequence({ withElements }), sequence({ drawing(frame, 3) }));
    EXPECT_EQ(hashOf(sequence({ withElements })), hashOf(sequence({ drawing(frame, 3) })));
}

TEST(ElementKindsTest, DrawingSequenceDuration)
{
    struct Case {
        std::size_t drawings;
        std::int64_t framesPerSecond;
        double duration;
    };
    const std::vector<Case> cases {
        { 0, 12, 0 },
        { 1, 12, 0 },
        { 3, 12, 15 },
        { 2, 60, 2 },
        { 5, 7, 300.0 / 7 },
        // A frame rate that is not positive comes only from damaged or imported data: no length, no division.
        { 3, 0, 0 },
        { 3, -4, 0 },
    };
    for (const auto& c : cases) {
        std::vector<Drawing> drawings;
        for (std::size_t i = 0; i < c.drawings; ++i) {
            drawings.push_back(drawing(QUuid::createUuid(), 0));
        }
        EXPECT_DOUBLE_EQ(sequence(drawings, c.framesPerSecond).duration(), c.duration)
            << c.drawings << " drawings at " << c.framesPerSecond;
    }
}

TEST(ElementKindsTest, AbsentPageTicksDifferFromAnEmptyList)
{
    PDFElement absent = pdf();
    absent.pageTicks = std::nullopt;
    PDFElement empty = pdf();
    empty.pageTicks = std::vector<PDFPageTick> {};
    EXPECT_NE(absent, empty);
    EXPECT_NE(hashOf(absent), hashOf(empty));
}

TEST(ElementKindsTest, TextIgnoresItsAtlasAndComparesTextsByCanonicalEquivalence)
{
    TextElement other = text();
    other.fontAtlas.fontSize = 64;
    other.fontAtlas.glyphDescriptorMap[3] = GlyphDescriptor { { 0, 0 }, { 1, 1 } };
    EXPECT_EQ(other, text());
    EXPECT_EQ(hashOf(other), hashOf(text()));

    TextElement composed = text();
    composed.text = QString::fromUtf8("caf\u00e9");
    TextElement decomposed = text();
    decomposed.text = QString::fromUtf8("cafe\u0301");
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(hashOf(composed), hashOf(decomposed));
}

TEST(ElementKindsTest, SignedZeroDurationsAreEqual)
{
    VideoElement positive = video();
    positive.duration = 0.0;
    VideoElement negative = video();
    negative.duration = -0.0;
    EXPECT_EQ(positive, negative);
    EXPECT_EQ(hashOf(positive), hashOf(negative));
}

TEST(ElementKindsTest, CameraPlaceholderIsOneRedImage)
{
    const QImage& image = CameraElement::thumbnailImage();
    EXPECT_EQ(image.size(), QSize(72, 45));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(71, 44), QColor(255, 0, 0));
    EXPECT_EQ(&CameraElement::thumbnailImage(), &image);
}

// Media keep their ids (their files are keyed by id) and share the store identifier.
template <typename Record> void expectDuplicateKeepsIdentity(const Record& element)
{
    IdMap map;
    const Record copy = element.duplicate(map);
    EXPECT_EQ(copy, element);
    EXPECT_EQ(copy.persistentStoreId(), element.persistentStoreId());
    EXPECT_EQ(map, (IdMap { { element.id(), element.id() } }));
    EXPECT_EQ(copy.elementType(), element.elementType());
}

TEST(ElementKindsTest, DuplicateOfMediaKeepsIds)
{
    expectDuplicateKeepsIdentity(CameraElement(elementId));
    expectDuplicateKeepsIdentity(ImageElement(elementId, QRectF(0, 0, 2, 2)));
    expectDuplicateKeepsIdentity(pdf());
    expectDuplicateKeepsIdentity(video());
}

TEST(ElementKindsTest, DuplicateOfTextTakesANewIdThroughTheMap)
{
    const TextElement original = text();
    IdMap map;
    const TextElement first = original.duplicate(map);
    EXPECT_NE(first.id(), original.id());
    EXPECT_NE(first.persistentStoreId(), original.persistentStoreId());
    EXPECT_EQ(map, (IdMap { { original.id(), first.id() } }));
    EXPECT_EQ(first.text, original.text);
    EXPECT_TRUE(colorsEqual(first.textColor, original.textColor));
    EXPECT_NE(first, original);

    IdMap again;
    EXPECT_NE(original.duplicate(again).id(), first.id());

    // Through the same map (nested content met twice in one duplication) the mapped id is reused.
    EXPECT_EQ(original.duplicate(map).id(), first.id());
    EXPECT_EQ(map.size(), 1u);
}

TEST(ElementKindsTest, DuplicateOfDrawingSequenceRenewsEveryFrame)
{
    std::vector<Drawing> frames { drawing(QUuid::createUuid(), 4, QRectF(0, 0, 10, 10)),
        drawing(QUuid::createUuid(), 7, QRectF(20, 20, 5, 5)) };
    frames[1].elements = std::vector<DrawingElementWrapper> { DrawingElementWrapper(Symbol {}) };
    const DrawingSequence original = sequence(frames);
    IdMap map;
    const DrawingSequence copy = original.duplicate(map);

    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at(original.id()), copy.id());
    EXPECT_NE(copy.id(), original.id());
    ASSERT_EQ(copy.drawings.size(), 2u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(map.at(frames[i].id), copy.drawings[i].id);
        EXPECT_NE(copy.drawings[i].id, frames[i].id);
        EXPECT_NE(copy.drawings[i].persistentStoreId, frames[i].persistentStoreId);
        EXPECT_EQ(copy.drawings[i].version, frames[i].version);
        EXPECT_EQ(copy.drawings[i].bounds, frames[i].bounds);
        EXPECT_EQ(copy.drawings[i].elements.has_value(), frames[i].elements.has_value());
    }
    EXPECT_EQ(copy.framesPerSecond, original.framesPerSecond);
    EXPECT_EQ(copy.propGuid, original.propGuid);
    EXPECT_EQ(copy.stride, original.stride);

    // Duplicated again through the same map, the sequence and every frame keep the ids already given.
    const DrawingSequence again = original.duplicate(map);
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(again.id(), copy.id());
    ASSERT_EQ(again.drawings.size(), 2u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(again.drawings[i].id, copy.drawings[i].id);
    }
}

} // namespace
} // namespace model
