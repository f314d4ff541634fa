#include "TestSchema.hpp"

#include <QStringList>
#include <QUuid>

#include <stdexcept>

namespace objectstore_test {

void TestElement::awakeFromInsert()
{
    setValue("uuid", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

std::shared_ptr<const Schema> testSchema()
{
    static const auto schema = Schema::build({
        EntityDescription("Element")
            .indexedAttribute("uuid", AttributeType::string)
            .attribute("propGuid", AttributeType::string)
            .toMany("referringLayers", "Layer", "element")
            .objectClass<TestElement>(),
        EntityDescription("Composition", "Element")
            .transformable("origin", "PointTransformer")
            .orderedToMany("layers", "Layer", "composition", DeleteRule::cascade)
            .toOne("document", "Document", "composition"),
        EntityDescription("ImageElement", "Element")
            .attribute("locatorType", AttributeType::integer16)
            .attribute("locator", AttributeType::string),
        EntityDescription("TextElement", "Element").attribute("text", AttributeType::string),
        EntityDescription("Layer")
            .indexedAttribute("uuid", AttributeType::string)
            .attribute("layerIndex", AttributeType::integer32)
            .attribute("isMasked", AttributeType::boolean)
            .toOne("element", "Element", "referringLayers")
            .toOne("composition", "Composition", "layers")
            .toOne("filter", "Filter", "layer", DeleteRule::cascade)
            .objectClass<TestElement>(),
        EntityDescription("Filter").attribute("threshold", AttributeType::float32).toOne("layer", "Layer", "filter"),
        EntityDescription("Document")
            .attribute("title", AttributeType::string)
            .attribute("lastEdited", AttributeType::date)
            .toOne("composition", "Composition", "document", DeleteRule::cascade),
        EntityDescription("Sample")
            .attribute("text", AttributeType::string)
            .attribute("small", AttributeType::integer16)
            .attribute("medium", AttributeType::integer32)
            .attribute("large", AttributeType::integer64)
            .attribute("single", AttributeType::float32)
            .attribute("real", AttributeType::float64)
            .attribute("flag", AttributeType::boolean)
            .attribute("bytes", AttributeType::binary)
            .attribute("when", AttributeType::date)
            .attribute("identifier", AttributeType::uuid)
            .transformable("point", "PointTransformer")
            .attribute("cache", AttributeType::transient),
    });
    return schema;
}

std::shared_ptr<const ValueTransformerRegistry> testTransformers()
{
    auto registry = std::make_shared<ValueTransformerRegistry>();
    registry->setTransformer("PointTransformer",
        { [](const std::any& object) {
             const auto point = std::any_cast<QPointF>(object);
             if (point.x() < 0) {
                 throw std::invalid_argument("negative x");
             }
             return QStringLiteral("%1,%2").arg(point.x()).arg(point.y()).toUtf8();
         },
            [](const QByteArray& bytes) -> std::any {
                const QStringList parts = QString::fromUtf8(bytes).split(u',');
                bool xOk = false;
                bool yOk = false;
                if (parts.size() != 2) {
                    return {};
                }
                const double x = parts[0].toDouble(&xOk);
                const double y = parts[1].toDouble(&yOk);
                return xOk && yOk ? std::any(QPointF(x, y)) : std::any();
            } });
    return registry;
}

std::shared_ptr<ManagedObject> byUuid(Context& context, const std::string& entity, const QString& uuid)
{
    const auto found = context.fetch({ entity, Predicate::equals("uuid", uuid) });
    return found.size() == 1 ? found.front() : nullptr;
}

} // namespace objectstore_test
