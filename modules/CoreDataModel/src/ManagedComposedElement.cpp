#include <CoreDataModel/ManagedComposedElement.hpp>

#include <CoreDataModel/CodedAttributes.hpp>

#include "UuidText.hpp"

#include <Common/Directories.hpp>

namespace core_data_model {

ManagedComposedElement::ManagedComposedElement(Init init)
    : ManagedObject(std::move(init))
{
}

std::optional<platform::geometry::EdgeInsets> ManagedComposedElement::cropInsets() const
{
    return coded::boxedValue<platform::geometry::EdgeInsets>(*this, "cropInsetsValue");
}

void ManagedComposedElement::setCropInsets(const std::optional<platform::geometry::EdgeInsets>& insets)
{
    if (insets) {
        coded::setBoxedValue(*this, "cropInsetsValue", *insets);
    } else {
        coded::clear(*this, "cropInsetsValue");
    }
}

void ManagedComposedElement::awakeFromInsert()
{
    setValue("uuid", newUuidText());
}

void ManagedComposedElement::didSave() noexcept
{
    if (isDeleted()) {
        return;
    }
    try {
        if (const std::optional<QString> uuid = string("uuid")) {
            common::settlePendingMedia(common::PendingMediaKind::maskFile, *uuid);
        }
    } catch (...) {
        // Without a readable uuid or Application Support there is no note to settle.
    }
}

ManagedChromaFilter::ManagedChromaFilter(Init init)
    : ManagedObject(std::move(init))
{
}

QColor ManagedChromaFilter::chromaColor() const
{
    return coded::color(*this, "chromaColorObj").value_or(QColor::fromRgbF(0, 1, 0, 1));
}

void ManagedChromaFilter::setChromaColor(const QColor& color)
{
    coded::setColor(*this, "chromaColorObj", color);
}

std::optional<QColor> ManagedChromaFilter::outputColor() const
{
    return coded::color(*this, "outputColorObj");
}

void ManagedChromaFilter::setOutputColor(const std::optional<QColor>& color)
{
    if (color) {
        coded::setColor(*this, "outputColorObj", *color);
    } else {
        coded::clear(*this, "outputColorObj");
    }
}

} // namespace core_data_model
