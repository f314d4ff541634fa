#include "DictionaryTestSupport.hpp"

#include "ValueForms.hpp"

#include <DictionaryRepresentable/DictionaryErrors.hpp>
#include <DictionaryRepresentable/ElementDictionary.hpp>
#include <DictionaryRepresentable/ToolDocumentDictionary.hpp>

#include <QScopeGuard>

namespace dictionary_representable::testing {
namespace {

using archive::ArchiveObject;

model::MaskDocument sampleMask()
{
    return model::MaskDocument { 0.5f, true, 0.25f, 40, false, 0.75f, 30, 0.125f, model::MaskToolType::paint, 0.6f };
}

TEST(ToolDocumentDictionary, MaskDocumentWritesItsTenKeysAndReadsBackEqual)
{
    const Dictionary written = dictionary(sampleMask());
    EXPECT_EQ(written.entries.size(), 10U);
    EXPECT_EQ(forms::integer(written, u"selectedTool"), 4);
    EXPECT_EQ(maskDocumentFromDictionary(throughArchive(written)), sampleMask());
}

TEST(ToolDocumentDictionary, MaskSelectedToolIsACasePosition)
{
    const Dictionary written = dictionary(sampleMask());
    const struct {
        ArchiveObject value;
        std::optional<model::MaskToolType> tool;
        std::optional<MaskDocumentError> error;
    } cases[] {
        { ArchiveObject::integer(0), model::MaskToolType::wand, std::nullopt },
        { ArchiveObject::integer(3), model::MaskToolType::ellipse, std::nullopt },
        { ArchiveObject::integer(5), std::nullopt, MaskDocumentError::illegalSelectedTool },
        { ArchiveObject::integer(-1), std::nullopt, MaskDocumentError::illegalSelectedTool },
        { ArchiveObject::real(3), std::nullopt, MaskDocumentError::nilSelectedToolValue },
        { ArchiveObject::string(QStringLiteral("3")), std::nullopt, MaskDocumentError::nilSelectedToolValue },
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(index);
        const auto& entry = cases[index];
        const Dictionary changed = with(written, QStringLiteral("selectedTool"), entry.value);
        if (entry.tool) {
            EXPECT_EQ(maskDocumentFromDictionary(changed).selectedTool, *entry.tool);
        } else {
            EXPECT_EQ(
                errorOf<MaskDocumentError>([&] { std::ignore = maskDocumentFromDictionary(changed); }), entry.error);
        }
    }
}

TEST(ToolDocumentDictionary, MaskKeysAreCheckedInReadingOrder)
{
    using E = MaskDocumentError;
    const Dictionary written = dictionary(sampleMask());
    // Each key with its error; removing it and every later key reports that key's error.
    const std::pair<const char*, E> order[] {
        { "ellipseOpacity", E::nilEllipseOpacity },
        { "eraseInset", E::nilEraseInset },
        { "eraseOpacity", E::nilEraseOpacity },
        { "eraseSize", E::nilEraseSize },
        { "paintInset", E::nilPaintInset },
        { "paintOpacity", E::nilPaintOpacity },
        { "paintSize", E::nilPaintSize },
        { "rectangleOpacity", E::nilRectangleOpacity },
        { "selectedTool", E::nilSelectedToolValue },
        { "wandSensitivity", E::nilWandSensitivity },
    };
    for (std::size_t first = 0; first < std::size(order); ++first) {
        SCOPED_TRACE(order[first].first);
        Dictionary broken = written;
        for (std::size_t later = first; later < std::size(order); ++later) {
            broken = with(broken, QString::fromLatin1(order[later].first), ArchiveObject::string(QStringLiteral("x")));
        }
        EXPECT_EQ(errorOf<E>([&] { std::ignore = maskDocumentFromDictionary(broken); }), order[first].second);
    }
}

TEST(ToolDocumentDictionary, ToolDocumentPartsAreOptionalButMustReadWhenPresent)
{
    const model::ToolDocument empty;
    EXPECT_TRUE(dictionary(empty).entries.empty());
    EXPECT_EQ(toolDocumentFromDictionary(Dictionary {}), empty);

    const model::ToolDocument both { model::CropDocument { true }, sampleMask() };
    EXPECT_EQ(toolDocumentFromDictionary(throughArchive(dictionary(both))), both);

    const Dictionary stringCrop
        = with(dictionary(both), QStringLiteral("cropDocument"), ArchiveObject::string(QStringLiteral("crop")));
    EXPECT_EQ(toolDocumentFromDictionary(stringCrop), (model::ToolDocument { std::nullopt, sampleMask() }));

    // A broken crop part fails the whole document, sound mask or not.
    const Dictionary brokenCrop = with(dictionary(both), QStringLiteral("cropDocument"), ArchiveObject::dictionary({}));
    EXPECT_EQ(errorOf<CropDocumentError>([&] { std::ignore = toolDocumentFromDictionary(brokenCrop); }),
        CropDocumentError::nilConstrained);
}

TEST(CameraElementDictionary, ReadsUnderAFreshIdentifierMappedToTheOldOne)
{
    const model::CameraElement camera(QUuid::createUuid());
    IdMap idMap;
    const model::CameraElement read = cameraElementFromDictionary(throughArchive(dictionary(camera)), idMap);
    EXPECT_NE(read.id(), camera.id());
    EXPECT_EQ(idMap, (IdMap { { read.id(), camera.id() } }));
    EXPECT_TRUE(read.persistentStoreId()->isEmpty());
}

TEST(CameraElementDictionary, TypeIsCheckedBeforeTheIdentifier)
{
    using E = CameraElementDictionaryError;
    const Dictionary written = dictionary(model::CameraElement(QUuid::createUuid()));
    const Refusal<E> cases[] {
        { "another kind", with(written, QStringLiteral("type"), ArchiveObject::string(QStringLiteral("imageElement"))),
            E::incorrectType },
        { "no type and no uuid", without(without(written, u"type"), u"uuid"), E::incorrectType },
        { "uuid not an identifier",
            with(written, QStringLiteral("uuid"), ArchiveObject::string(QStringLiteral("1234"))), E::nilUUID },
    };
    expectRefusals(cases, [](const Dictionary& refused) {
        IdMap idMap;
        // Checked as the refusal unwinds: a refused element records no identifier.
        const auto recordsNothing = qScopeGuard([&] { EXPECT_TRUE(idMap.empty()); });
        std::ignore = cameraElementFromDictionary(refused, idMap);
    });
}

} // namespace
} // namespace dictionary_representable::testing
