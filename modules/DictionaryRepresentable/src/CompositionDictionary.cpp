#include <DictionaryRepresentable/DictionaryErrors.hpp>
#include <DictionaryRepresentable/LayerDictionary.hpp>

#include "IdRecording.hpp"
#include "LayerReading.hpp"
#include "ValueForms.hpp"

namespace dictionary_representable {

namespace {

const QString canvasFrameKey = QStringLiteral("canvasFrame");
const QString composedElementsKey = QStringLiteral("composedElements");
const QString propGuidKey = QStringLiteral("propGuid");
const QString typeKey = QStringLiteral("type");
const QString uuidKey = QStringLiteral("uuid");

const QString compositionType = QStringLiteral("composition");

} // namespace

Dictionary dictionary(const model::Composition& composition)
{
    std::vector<Dictionary> layers;
    layers.reserve(composition.composedElements.size());
    for (const model::ComposedElement& layer : composition.composedElements) {
        layers.push_back(dictionary(layer));
    }
    return forms::Builder()
        .rect(canvasFrameKey, composition.canvasFrame)
        .dictionaryArray(composedElementsKey, std::move(layers))
        .uuid(uuidKey, composition.id())
        .string(typeKey, compositionType)
        .optionalString(propGuidKey, composition.propGuid)
        .build();
}

model::Composition layer_reading::readComposition(const Dictionary& dictionary, IdMap& idMap, ReadSession& session)
{
    using E = CompositionDictionaryError;
    using X = CompositionDictionaryException;
    requireType<X>(dictionary, compositionType, E::incorrectType);
    const QRectF canvasFrame = requireValue<X>(forms::rect(dictionary, canvasFrameKey), E::nilCanvasFrame);
    const QUuid old = requireValue<X>(forms::uuid(dictionary, uuidKey), E::nilUUID);
    const std::vector<const Dictionary*> entries
        = requireValue<X>(forms::dictionaryArray(dictionary, composedElementsKey), E::nilComposedElements);
    std::vector<model::ComposedElement> layers;
    layers.reserve(entries.size());
    for (const Dictionary* entry : entries) {
        layers.push_back(readLayer(*entry, idMap, session));
    }
    const QUuid fresh = freshIdentifier(idMap, old);
    return model::Composition(canvasFrame, std::move(layers), fresh, forms::string(dictionary, propGuidKey));
}

model::Composition compositionFromDictionary(
    const Dictionary& dictionary, IdMap& idMap, const LayerReadingServices& services)
{
    ReadSession session(services);
    model::Composition composition = layer_reading::readComposition(dictionary, idMap, session);
    session.commit();
    return composition;
}

} // namespace dictionary_representable
