#include <platform/cloud/Record.hpp>

namespace platform::cloud {

void Record::keepOnly(const QStringList& keys)
{
    std::erase_if(fields_, [&keys](const auto& field) { return !keys.contains(field.first); });
}

} // namespace platform::cloud
