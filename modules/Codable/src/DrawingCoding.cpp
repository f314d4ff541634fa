#include "JsonCoding.hpp"
#include "JsonValueForms.hpp"

namespace codable {

namespace {

const QString boundsKey = QStringLiteral("bounds");
const QString elementsKey = QStringLiteral("elements");
const QString idKey = QStringLiteral("id");
const QString shapeKey = QStringLiteral("shape");
const QString symbolKey = QStringLiteral("symbol");
const QString colorKey = QStringLiteral("color");
const QString pathsKey = QStringLiteral("paths");

// Only the Boolean true asks for elements; a missing entry, false or a value of another type does not.
bool encodesDrawingData(const EncodingContext& context)
{
    const auto entry = context.userInfo.find(encodeDrawingDataKey);
    return entry != context.userInfo.end() && entry->second.typeId() == QMetaType::Bool && entry->second.toBool();
}

} // namespace

template <> QJsonObject JsonCoding<model::Drawing>::write(const model::Drawing& drawing, const EncodingContext& context)
{
    QJsonObject json { { idKey, value_forms::uuidJson(drawing.id) },
        { boundsKey, value_forms::rectJson(drawing.bounds) } };
    if (encodesDrawingData(context)) {
        json.insert(elementsKey, drawing.elements ? writeArray(*drawing.elements, context) : QJsonArray {});
    }
    return json;
}

template <> model::Drawing JsonCoding<model::Drawing>::read(const JsonObjectReader& reader)
{
    const QUuid id = reader.value(idKey, value_forms::uuidFromJson);
    const QRectF bounds = reader.value(boundsKey, value_forms::rectFromJson);
    // Missing or null: the elements are not loaded, which is not the same as none.
    std::optional<std::vector<model::DrawingElementWrapper>> elements
        = reader.optionalObjectArray(elementsKey, readAs<model::DrawingElementWrapper>());
    return model::Drawing(id, bounds, std::move(elements), 0);
}

template <>
QJsonObject JsonCoding<model::DrawingElementWrapper>::write(
    const model::DrawingElementWrapper& element, const EncodingContext& context)
{
    if (const model::Shape* shape = element.shape()) {
        return { { shapeKey, JsonCoding<model::Shape>::write(*shape, context) } };
    }
    return { { symbolKey, JsonCoding<model::Symbol>::write(*element.symbol(), context) } };
}

template <> model::DrawingElementWrapper JsonCoding<model::DrawingElementWrapper>::read(const JsonObjectReader& reader)
{
    if (std::optional<model::Shape> shape = reader.optionalObject(shapeKey, readAs<model::Shape>())) {
        return model::DrawingElementWrapper(std::move(*shape));
    }
    if (std::optional<model::Symbol> symbol = reader.optionalObject(symbolKey, readAs<model::Symbol>())) {
        return model::DrawingElementWrapper(std::move(*symbol));
    }
    reader.context().fail(CodableError::drawingElementWrapperDecoderFailed);
}

template <> QJsonObject JsonCoding<model::Shape>::write(const model::Shape& shape, const EncodingContext& context)
{
    QJsonArray paths;
    for (const model::Path& path : shape.paths) {
        paths.append(path.toJson());
    }
    return { { colorKey, JsonCoding<model::Color>::write(shape.color, context) }, { pathsKey, paths } };
}

template <> model::Shape JsonCoding<model::Shape>::read(const JsonObjectReader& reader)
{
    model::Color color = reader.object(colorKey, readAs<model::Color>());
    std::vector<model::Path> paths = reader.modelObjectArray(pathsKey, model::Path::fromJson);
    // The shape's analysis is not part of the form: a read shape has none.
    return model::Shape { std::move(paths), std::move(color), {} };
}

template <> QJsonObject JsonCoding<model::Symbol>::write(const model::Symbol& symbol, const EncodingContext& context)
{
    return { { elementsKey, writeArray(symbol.elements, context) } };
}

template <> model::Symbol JsonCoding<model::Symbol>::read(const JsonObjectReader& reader)
{
    return model::Symbol { reader.objectArray(elementsKey, readAs<model::DrawingElementWrapper>()) };
}

} // namespace codable
