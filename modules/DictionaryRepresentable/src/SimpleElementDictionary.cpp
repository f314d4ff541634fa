#include <DictionaryRepresentable/DictionaryErrors.hpp>
#include <DictionaryRepresentable/ElementDictionary.hpp>

#include "IdRecording.hpp"
#include "ValueForms.hpp"

namespace dictionary_representable {

namespace {

const QString boundsKey = QStringLiteral("bounds");
const QString durationKey = QStringLiteral("duration");
const QString pageCountKey = QStringLiteral("pageCount");
const QString pageTicksKey = QStringLiteral("pageTicks");
const QString pageTickTickKey = QStringLiteral("t");
const QString pageTickIndexKey = QStringLiteral("i");
const QString transformKey = QStringLiteral("transform");
const QString typeKey = QStringLiteral("type");
const QString uuidKey = QStringLiteral("uuid");

const QString cameraElementType = QStringLiteral("cameraElement");
const QString imageElementType = QStringLiteral("imageElement");
const QString pdfElementType = QStringLiteral("pdfElement");
const QString videoElementType = QStringLiteral("videoElement");

bool isIdentity(const QTransform& transform)
{
    return transform.m11() == 1 && transform.m12() == 0 && transform.m21() == 0 && transform.m22() == 1
        && transform.dx() == 0 && transform.dy() == 0;
}

} // namespace

Dictionary dictionary(const model::CameraElement& element)
{
    return forms::Builder().uuid(uuidKey, element.id()).string(typeKey, cameraElementType).build();
}

model::CameraElement cameraElementFromDictionary(const Dictionary& dictionary, IdMap& idMap)
{
    using E = CameraElementDictionaryError;
    requireType<CameraElementDictionaryException>(dictionary, cameraElementType, E::incorrectType);
    const QUuid old = requireValue<CameraElementDictionaryException>(forms::uuid(dictionary, uuidKey), E::nilUUID);
    return model::CameraElement(freshIdentifier(idMap, old));
}

Dictionary dictionary(const model::ImageElement& element)
{
    return forms::Builder()
        .rect(boundsKey, element.bounds)
        .uuid(uuidKey, element.id())
        .string(typeKey, imageElementType)
        .build();
}

model::ImageElement imageElementFromDictionary(const Dictionary& dictionary, IdMap& idMap)
{
    using E = ImageElementDictionaryError;
    using X = ImageElementDictionaryException;
    requireType<X>(dictionary, imageElementType, E::incorrectType);
    const QRectF bounds = requireValue<X>(forms::rect(dictionary, boundsKey), E::nilBounds);
    const QUuid old = requireValue<X>(forms::uuid(dictionary, uuidKey), E::nilId);
    return model::ImageElement(freshIdentifier(idMap, old), bounds);
}

Dictionary dictionary(const model::PDFPageTick& pageTick)
{
    return forms::Builder()
        .integer(pageTickTickKey, pageTick.tick)
        .integer(pageTickIndexKey, pageTick.pageIndex)
        .build();
}

model::PDFPageTick pdfPageTickFromDictionary(const Dictionary& dictionary)
{
    using E = PDFPageTickDictionaryError;
    using X = PDFPageTickDictionaryException;
    model::PDFPageTick pageTick;
    pageTick.tick = requireValue<X>(forms::integer(dictionary, pageTickTickKey), E::nilTick);
    pageTick.pageIndex = requireValue<X>(forms::integer(dictionary, pageTickIndexKey), E::nilPageIndex);
    return pageTick;
}

Dictionary dictionary(const model::PDFElement& element)
{
    forms::Builder builder;
    builder.rect(boundsKey, element.bounds)
        .integer(pageCountKey, element.pageCount)
        .uuid(uuidKey, element.id())
        .string(typeKey, pdfElementType);
    if (element.pageTicks) {
        std::vector<Dictionary> pageTicks;
        pageTicks.reserve(element.pageTicks->size());
        for (const model::PDFPageTick& pageTick : *element.pageTicks) {
            pageTicks.push_back(dictionary(pageTick));
        }
        builder.dictionaryArray(pageTicksKey, std::move(pageTicks));
    }
    return builder.build();
}

model::PDFElement pdfElementFromDictionary(const Dictionary& dictionary, IdMap& idMap)
{
    using E = PDFElementDictionaryError;
    using X = PDFElementDictionaryException;
    requireType<X>(dictionary, pdfElementType, E::incorrectType);
    const QRectF bounds = requireValue<X>(forms::rect(dictionary, boundsKey), E::nilBounds);
    const std::int64_t pageCount = requireValue<X>(forms::integer(dictionary, pageCountKey), E::nilPageCount);
    const QUuid old = requireValue<X>(forms::uuid(dictionary, uuidKey), E::nilId);
    const QUuid fresh = freshIdentifier(idMap, old);
    std::optional<std::vector<model::PDFPageTick>> pageTicks;
    if (const auto entries = forms::dictionaryArray(dictionary, pageTicksKey)) {
        pageTicks.emplace();
        pageTicks->reserve(entries->size());
        for (const Dictionary* entry : *entries) {
            pageTicks->push_back(pdfPageTickFromDictionary(*entry));
        }
    }
    return model::PDFElement(fresh, bounds, pageCount, std::move(pageTicks));
}

Dictionary dictionary(const model::VideoElement& element)
{
    forms::Builder builder;
    builder.rect(boundsKey, element.bounds)
        .float64(durationKey, element.duration)
        .uuid(uuidKey, element.id())
        .string(typeKey, videoElementType);
    if (!isIdentity(element.transform)) {
        builder.affineTransform(transformKey, element.transform);
    }
    return builder.build();
}

model::VideoElement videoElementFromDictionary(const Dictionary& dictionary, IdMap& idMap)
{
    using E = VideoElementDictionaryError;
    using X = VideoElementDictionaryException;
    requireType<X>(dictionary, videoElementType, E::incorrectType);
    const QRectF bounds = requireValue<X>(forms::rect(dictionary, boundsKey), E::nilBounds);
    const double duration = requireValue<X>(forms::float64(dictionary, durationKey), E::nilDuration);
    const QUuid old = requireValue<X>(forms::uuid(dictionary, uuidKey), E::nilId);
    const QUuid fresh = freshIdentifier(idMap, old);
    const QTransform transform = forms::affineTransform(dictionary, transformKey).value_or(QTransform());
    return model::VideoElement(fresh, bounds, duration, transform);
}

} // namespace dictionary_representable
