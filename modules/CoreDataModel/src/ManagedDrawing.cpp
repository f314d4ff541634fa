#include <CoreDataModel/ManagedDrawing.hpp>

#include <CoreDataModel/CodedAttributes.hpp>

#include "UuidText.hpp"

namespace core_data_model {

ManagedDrawing::ManagedDrawing(Init init)
    : ManagedObject(std::move(init))
{
}

QRectF ManagedDrawing::bounds() const
{
    return coded::boxedValue<QRectF>(*this, "boundsValue").value_or(coded::nullRect());
}

void ManagedDrawing::setBounds(const QRectF& bounds)
{
    coded::setBoxedValue(*this, "boundsValue", bounds);
}

std::optional<model::DataLocator> ManagedDrawing::dataLocator() const
{
    return coded::dataLocator(*this);
}

void ManagedDrawing::setDataLocator(const std::optional<model::DataLocator>& locator)
{
    coded::setDataLocator(*this, locator);
}

void ManagedDrawing::awakeFromInsert()
{
    setValue("uuid", newUuidText());
}

} // namespace core_data_model
