#include <Model/DataLocator.hpp>

#include <Model/TextValues.hpp>

namespace model {

DataLocator::DataLocator(Kind kind, QString value)
    : kind_(kind)
    , value_(std::move(value))
{
}

std::optional<DataLocator> DataLocator::fromIndex(std::int64_t index, QString value)
{
    if (index < 0 || index >= kindCount) {
        return std::nullopt;
    }
    return DataLocator(static_cast<Kind>(index), std::move(value));
}

bool DataLocator::operator==(const DataLocator& other) const
{
    return kind_ == other.kind_ && textEqual(value_, other.value_);
}

void DataLocator::hash(platform::hashing::Hasher& hasher) const
{
    hasher.combine(index());
    hashText(hasher, value_);
}

} // namespace model
