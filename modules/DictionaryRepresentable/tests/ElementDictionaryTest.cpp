#include "DictionaryTestSupport.hpp"

#include "ValueForms.hpp"

#include <DictionaryRepresentable/DictionaryErrors.hpp>
#include <DictionaryRepresentable/ElementDictionary.hpp>

#include <cmath>
#include <iterator>
#include <numbers>
#include <utility>

namespace dictionary_representable::testing {
namespace {

using archive::ArchiveObject;

bool hasKey(const Dictionary& dictionary, QStringView key)
{
    return dictionary.find(key) != nullptr;
}

TEST(ElementDictionary, ImageReadsBackWithItsBoundsUnderAFreshIdentifier)
{
    const model::ImageElement image(QUuid::createUuid(), QRectF(-1.5, 2, 640, 480));
    IdMap idMap;
    const model::ImageElement read = imageElementFromDictionary(throughArchive(dictionary(image)), idMap);
    EXPECT_EQ(read.bounds, image.bounds);
    EXPECT_NE(read.id(), image.id());
    EXPECT_TRUE(read.persistentStoreId()->isEmpty());
    EXPECT_EQ(idMap, (IdMap { { read.id(), image.id() } }));
}

TEST(ElementDictionary, VideoTransformIsWrittenOnlyWhenNotTheIdentity)
{
    const model::VideoElement plain(QUuid::createUuid(), QRectF(0, 0, 1920, 1080), 600, QTransform());
    EXPECT_FALSE(hasKey(dictionary(plain), u"transform"));
    IdMap idMap;
    EXPECT_EQ(videoElementFromDictionary(dictionary(plain), idMap).transform, QTransform());

    QTransform rotation;
    rotation.rotate(90);
    const model::VideoElement rotated(QUuid::createUuid(), QRectF(0, 0, 1080, 1920), 12.5, rotation);
    const Dictionary written = dictionary(rotated);
    EXPECT_TRUE(hasKey(written, u"transform"));
    const model::VideoElement read = videoElementFromDictionary(throughArchive(written), idMap);
    EXPECT_EQ(read.transform, rotation);
    EXPECT_EQ(read.duration, 12.5);

    const Dictionary stringTransform
        = with(written, QStringLiteral("transform"), ArchiveObject::string(QStringLiteral("[0 1 -1 0 0 0]")));
    EXPECT_EQ(videoElementFromDictionary(stringTransform, idMap).transform, QTransform());
}

TEST(ElementDictionary, PdfPageTicksAreOptionalAndEachMustRead)
{
    IdMap idMap;
    const model::PDFElement none = samplePdfElement(std::nullopt);
    EXPECT_FALSE(hasKey(dictionary(none), u"pageTicks"));
    EXPECT_EQ(pdfElementFromDictionary(dictionary(none), idMap).pageTicks, std::nullopt);

    const std::vector<model::PDFPageTick> ticks { { 0, 0 }, { 90, 2 }, { 180, 1 } };
    const model::PDFElement paged = samplePdfElement(ticks);
    const model::PDFElement read = pdfElementFromDictionary(throughArchive(dictionary(paged)), idMap);
    EXPECT_EQ(read.pageTicks, ticks);
    EXPECT_EQ(read.pageCount, 3);

    const Dictionary stringTicks
        = with(dictionary(paged), QStringLiteral("pageTicks"), ArchiveObject::string(QStringLiteral("0,90")));
    EXPECT_EQ(pdfElementFromDictionary(stringTicks, idMap).pageTicks, std::nullopt);

    Dictionary secondWithoutIndex = dictionary(paged);
    for (auto& [key, value] : secondWithoutIndex.entries) {
        if (*key.asString() == u"pageTicks") {
            archive::ObjectArray entries = *value.asArray();
            entries[1] = ArchiveObject::dictionary(without(*entries[1].asDictionary(), u"i"));
            value = ArchiveObject::array(std::move(entries));
        }
    }
    EXPECT_EQ(
        errorOf<PDFPageTickDictionaryError>([&] { std::ignore = pdfElementFromDictionary(secondWithoutIndex, idMap); }),
        PDFPageTickDictionaryError::nilPageIndex);
}

TEST(ElementDictionary, PageTickReadsTickBeforeIndex)
{
    EXPECT_EQ(errorOf<PDFPageTickDictionaryError>([] { std::ignore = pdfPageTickFromDictionary({}); }),
        PDFPageTickDictionaryError::nilTick);
}

TEST(ElementDictionary, TextReadsBackEveryValueItCarries)
{
    for (const std::optional<QColor>& fill : { std::optional<QColor>(), std::optional(rgba(1, 0.5, 0, 0.25)) }) {
        const model::TextElement text = sampleTextElement(fill);
        const Dictionary written = dictionary(text);
        EXPECT_EQ(hasKey(written, u"fillColor"), fill.has_value());
        IdMap idMap;
        const model::TextElement read = textElementFromDictionary(throughArchive(written), idMap);
        EXPECT_EQ(read.text, text.text);
        EXPECT_EQ(read.fillColor, text.fillColor);
        EXPECT_EQ(read.textColor, text.textColor);
        EXPECT_EQ(read.fontDescriptor, text.fontDescriptor);
        EXPECT_EQ(read.layoutRect, text.layoutRect);
        EXPECT_EQ(read.margin, text.margin);
        EXPECT_EQ(read.alignment, text.alignment);
        EXPECT_EQ(read.fontAtlas, text.fontAtlas);
        EXPECT_EQ(idMap, (IdMap { { read.id(), text.id() } }));
    }
}

TEST(ElementDictionary, TextKeysAreCheckedInReadingOrder)
{
    using E = TextElementDictionaryError;
    const Dictionary written = dictionary(sampleTextElement(std::nullopt));
    const Refusal<E> cases[] {
        { "colour as atlas", with(written, QStringLiteral("fontAtlas"), ArchiveObject::color(rgba(1, 0, 0, 1))),
            E::nilFontAtlas },
        { "no margin and no uuid", without(without(written, u"margin"), u"uuid"), E::nilMargin },
        { "alignment beyond the five", with(written, QStringLiteral("alignment"), ArchiveObject::integer(200)),
            E::nilAlignment },
        { "another kind's type",
            with(written, QStringLiteral("type"), ArchiveObject::string(QStringLiteral("pdfElement"))),
            E::incorrectType },
        { "text as a number", with(written, QStringLiteral("text"), ArchiveObject::integer(1)), E::nilText },
    };
    expectRefusals(cases, [](const Dictionary& refused) {
        IdMap idMap;
        std::ignore = textElementFromDictionary(refused, idMap);
    });
}

TEST(ElementDictionary, EachElementReaderRefusesAnotherKindsType)
{
    IdMap idMap;
    const Dictionary image = dictionary(model::ImageElement(QUuid::createUuid(), QRectF(0, 0, 1, 1)));
    const Dictionary video = dictionary(model::VideoElement(QUuid::createUuid(), QRectF(0, 0, 1, 1), 1, QTransform()));
    const Dictionary pdf = dictionary(samplePdfElement(std::nullopt));
    EXPECT_EQ(errorOf<ImageElementDictionaryError>([&] { std::ignore = imageElementFromDictionary(video, idMap); }),
        ImageElementDictionaryError::incorrectType);
    EXPECT_EQ(errorOf<VideoElementDictionaryError>([&] { std::ignore = videoElementFromDictionary(pdf, idMap); }),
        VideoElementDictionaryError::incorrectType);
    EXPECT_EQ(errorOf<PDFElementDictionaryError>([&] { std::ignore = pdfElementFromDictionary(image, idMap); }),
        PDFElementDictionaryError::incorrectType);
    EXPECT_EQ(errorOf<ImageElementDictionaryError>([&] {
        std::ignore = imageElementFromDictionary(without(without(image, u"bounds"), u"uuid"), idMap);
    }),
        ImageElementDictionaryError::nilBounds);
    EXPECT_EQ(errorOf<VideoElementDictionaryError>(
                  [&] { std::ignore = videoElementFromDictionary(without(video, u"duration"), idMap); }),
        VideoElementDictionaryError::nilDuration);
    EXPECT_EQ(errorOf<PDFElementDictionaryError>(
                  [&] { std::ignore = pdfElementFromDictionary(without(pdf, u"pageCount"), idMap); }),
        PDFElementDictionaryError::nilPageCount);
    EXPECT_TRUE(idMap.empty());
}

TEST(DrawingDictionary, DrawingReadsBackWithoutElementsAndWithVersionZeroWhenMissing)
{
    const model::Drawing drawing(
        QUuid::createUuid(), QRectF(1, 2, 30, 40), std::vector<model::DrawingElementWrapper> {}, 7);
    IdMap idMap;
    const model::Drawing read = drawingFromDictionary(throughArchive(dictionary(drawing)), idMap);
    EXPECT_EQ(read.bounds, drawing.bounds);
    EXPECT_EQ(read.version, 7);
    EXPECT_EQ(read.elements, std::nullopt);
    EXPECT_EQ(idMap, (IdMap { { read.id, drawing.id } }));
    EXPECT_EQ(drawingFromDictionary(without(dictionary(drawing), u"version"), idMap).version, 0);
    // A version beyond 32 bits is of another form.
    EXPECT_EQ(drawingFromDictionary(with(dictionary(drawing), QStringLiteral("version"),
                                        ArchiveObject::integer(std::int64_t { 1 } << 33)),
                  idMap)
                  .version,
        0);
}

TEST(DrawingDictionary, SequenceRecordsItsDrawingsBeforeItself)
{
    const model::DrawingSequence sequence = sampleDrawingSequence(3);
    IdMap idMap;
    const model::DrawingSequence read = drawingSequenceFromDictionary(throughArchive(dictionary(sequence)), idMap);
    ASSERT_EQ(read.drawings.size(), 3U);
    EXPECT_EQ(idMap.size(), 4U);
    EXPECT_EQ(idMap.at(read.id()), sequence.id());
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(idMap.at(read.drawings[index].id), sequence.drawings[index].id);
        EXPECT_EQ(read.drawings[index].bounds, sequence.drawings[index].bounds);
    }
    EXPECT_EQ(read.framesPerSecond, 12);
    EXPECT_EQ(read.stride, sequence.stride);
    EXPECT_EQ(read.propGuid, sequence.propGuid);

    IdMap emptyMap;
    EXPECT_TRUE(drawingSequenceFromDictionary(dictionary(sampleDrawingSequence(0)), emptyMap).drawings.empty());
}

TEST(DrawingDictionary, FailingDrawingLeavesTheEarlierDrawingsInTheMapAndNotTheSequence)
{
    const model::DrawingSequence sequence = sampleDrawingSequence(3);
    const Dictionary written = withoutInArray(dictionary(sequence), u"drawings", 2, u"bounds");
    IdMap idMap;
    EXPECT_EQ(errorOf<DrawingDictionaryError>([&] { std::ignore = drawingSequenceFromDictionary(written, idMap); }),
        DrawingDictionaryError::nilBounds);
    EXPECT_EQ(idMap.size(), 2U);
    for (const auto& [fresh, old] : idMap) {
        EXPECT_NE(old, sequence.id());
    }
}

TEST(DrawingDictionary, SequenceKeysAreCheckedInReadingOrder)
{
    using E = DrawingSequenceDictionaryError;
    const Dictionary written = dictionary(sampleDrawingSequence(1));
    const Refusal<E> cases[] {
        { "composition type",
            with(written, QStringLiteral("type"), ArchiveObject::string(QStringLiteral("composition"))),
            E::incorrectType },
        { "no stride and no uuid", without(without(written, u"stride"), u"uuid"), E::nilStride },
        { "no frame rate and no drawings", without(without(written, u"framesPerSecond"), u"drawings"),
            E::nilFramesPerSecond },
        { "drawings as a dictionary", with(written, QStringLiteral("drawings"), ArchiveObject::dictionary({})),
            E::nilDrawings },
    };
    expectRefusals(cases, [](const Dictionary& refused) {
        IdMap idMap;
        std::ignore = drawingSequenceFromDictionary(refused, idMap);
    });
}

TEST(DataLocatorDictionary, EveryCaseReadsBackAndNamesAreExact)
{
    for (std::int64_t index = 0; index < model::DataLocator::kindCount; ++index) {
        const model::DataLocator locator = *model::DataLocator::fromIndex(index, QStringLiteral("value-%1").arg(index));
        EXPECT_EQ(dataLocatorFromDictionary(throughArchive(dictionary(locator))), locator);
    }
    // The type texts are the stored form's: two swapped names would still read back above.
    const std::pair<model::DataLocator, const char*> types[] {
        { model::DataLocator::localIdentifier(QStringLiteral("a")), "localIdentifier" },
        { model::DataLocator::resourceName(QStringLiteral("a")), "resourceName" },
        { model::DataLocator::assetDirectoryFilename(QStringLiteral("a")), "assetDirectoryFilename" },
        { model::DataLocator::applicationSupport(QStringLiteral("a")), "applicationSupport" },
        { model::DataLocator::cloudIdentifier(QStringLiteral("a")), "cloudIdentifier" },
    };
    static_assert(std::size(types) == model::DataLocator::kindCount);
    for (const auto& [locator, type] : types) {
        EXPECT_EQ(forms::string(dictionary(locator), u"type"), QString::fromLatin1(type)) << type;
    }
    const Dictionary written = dictionary(model::DataLocator::resourceName(QStringLiteral("a.jpg")));
    const Refusal<DataLocatorError> cases[] {
        { "letter case", with(written, QStringLiteral("type"), ArchiveObject::string(QStringLiteral("ResourceName"))),
            DataLocatorError::typeUnknown },
        { "no locator and no type", without(without(written, u"locator"), u"type"), DataLocatorError::locatorNotFound },
        { "type as a number", with(written, QStringLiteral("type"), ArchiveObject::integer(1)),
            DataLocatorError::typeNotFound },
    };
    expectRefusals(cases, [](const Dictionary& refused) { std::ignore = dataLocatorFromDictionary(refused); });
}

} // namespace
} // namespace dictionary_representable::testing
