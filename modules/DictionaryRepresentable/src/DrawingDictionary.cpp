#include <DictionaryRepresentable/DictionaryErrors.hpp>
#include <DictionaryRepresentable/ElementDictionary.hpp>

#include "IdRecording.hpp"
#include "ValueForms.hpp"

#include <Model/DrawingElementWrapper.hpp>

namespace dictionary_representable {

namespace {

const QString boundsKey = QStringLiteral("bounds");
const QString drawingsKey = QStringLiteral("drawings");
const QString framesPerSecondKey = QStringLiteral("framesPerSecond");
const QString propGuidKey = QStringLiteral("propGuid");
const QString strideKey = QStringLiteral("stride");
const QString typeKey = QStringLiteral("type");
const QString uuidKey = QStringLiteral("uuid");
const QString versionKey = QStringLiteral("version");

const QString drawingSequenceType = QStringLiteral("drawingSequence");

} // namespace

Dictionary dictionary(const model::Drawing& drawing)
{
    return forms::Builder()
        .rect(boundsKey, drawing.bounds)
        .uuid(uuidKey, drawing.id)
        .integer(versionKey, drawing.version)
        .build();
}

model::Drawing drawingFromDictionary(const Dictionary& dictionary, IdMap& idMap)
{
    using E = DrawingDictionaryError;
    using X = DrawingDictionaryException;
    const QRectF bounds = requireValue<X>(forms::rect(dictionary, boundsKey), E::nilBounds);
    const QUuid old = requireValue<X>(forms::uuid(dictionary, uuidKey), E::nilUUID);
    const QUuid fresh = freshIdentifier(idMap, old);
    const std::int32_t version = forms::integer32(dictionary, versionKey).value_or(0);
    return model::Drawing(fresh, bounds, std::nullopt, version);
}

Dictionary dictionary(const model::DrawingSequence& sequence)
{
    std::vector<Dictionary> drawings;
    drawings.reserve(sequence.drawings.size());
    for (const model::Drawing& drawing : sequence.drawings) {
        drawings.push_back(dictionary(drawing));
    }
    return forms::Builder()
        .integer(framesPerSecondKey, sequence.framesPerSecond)
        .offset(strideKey, sequence.stride)
        .uuid(uuidKey, sequence.id())
        .string(typeKey, drawingSequenceType)
        .dictionaryArray(drawingsKey, std::move(drawings))
        .optionalString(propGuidKey, sequence.propGuid)
        .build();
}

model::DrawingSequence drawingSequenceFromDictionary(const Dictionary& dictionary, IdMap& idMap)
{
    using E = DrawingSequenceDictionaryError;
    using X = DrawingSequenceDictionaryException;
    requireType<X>(dictionary, drawingSequenceType, E::incorrectType);
    const std::int64_t framesPerSecond
        = requireValue<X>(forms::integer(dictionary, framesPerSecondKey), E::nilFramesPerSecond);
    const platform::geometry::Offset stride = requireValue<X>(forms::offset(dictionary, strideKey), E::nilStride);
    const QUuid old = requireValue<X>(forms::uuid(dictionary, uuidKey), E::nilId);
    const std::vector<const Dictionary*> entries
        = requireValue<X>(forms::dictionaryArray(dictionary, drawingsKey), E::nilDrawings);
    std::vector<model::Drawing> drawings;
    drawings.reserve(entries.size());
    for (const Dictionary* entry : entries) {
        drawings.push_back(drawingFromDictionary(*entry, idMap));
    }
    const QUuid fresh = freshIdentifier(idMap, old);
    return model::DrawingSequence(
        fresh, std::move(drawings), framesPerSecond, forms::string(dictionary, propGuidKey), stride);
}

} // namespace dictionary_representable
