#include <CoreDataModel/CodedAttributes.hpp>

#include <cmath>
#include <limits>

namespace core_data_model::coded {

namespace objectstore = platform::objectstore;
namespace archive = platform::archive;

QRectF nullRect()
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    return { infinity, infinity, 0, 0 };
}

bool isNullRect(const QRectF& rect)
{
    return std::isinf(rect.x()) && std::isinf(rect.y()) && rect.x() > 0 && rect.y() > 0;
}

std::optional<QColor> color(const objectstore::ManagedObject& object, std::string_view key)
{
    const std::any stored = object.object(key);
    if (const auto* archived = std::any_cast<archive::ArchiveObject>(&stored)) {
        if (const auto* value = archived->asColor()) {
            return value->toQColor();
        }
    }
    return std::nullopt;
}

void setColor(objectstore::ManagedObject& object, std::string_view key, const QColor& color)
{
    object.setObject(key, archive::ArchiveObject::color(color));
}

void clear(objectstore::ManagedObject& object, std::string_view key)
{
    object.setObject(key, std::any());
}

std::int64_t locatorTypeCode(const std::optional<model::DataLocator>& locator)
{
    return locator ? locator->index() + 1 : 0;
}

std::optional<model::DataLocator> dataLocator(const objectstore::ManagedObject& object)
{
    const std::int64_t code = object.integer("locatorType").value_or(0);
    if (code < 1 || code > model::DataLocator::kindCount) {
        return std::nullopt;
    }
    const std::optional<QString> text = object.string("locator");
    if (!text) {
        return std::nullopt;
    }
    return model::DataLocator::fromIndex(code - 1, *text);
}

void setDataLocator(objectstore::ManagedObject& object, const std::optional<model::DataLocator>& locator)
{
    object.setValue("locatorType", locatorTypeCode(locator));
    object.setValue("locator", locator ? objectstore::Value(locator->value()) : objectstore::Value());
}

} // namespace core_data_model::coded
