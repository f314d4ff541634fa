#include "EntryKinds.hpp"

#include <variant>

namespace platform::archive::detail {

std::string kindName(const PlistValue& value)
{
    return std::visit(
        [](const auto& stored) -> std::string { return expectedKindName<std::remove_cvref_t<decltype(stored)>>(); },
        value.storage());
}

std::string entryProblem(QStringView key, const PlistValue* found, const char* expected)
{
    const std::string name = "\"" + key.left(200).toString().toStdString() + "\"";
    if (found == nullptr) {
        return name + " is missing";
    }
    return name + " is " + kindName(*found) + ", not " + expected;
}

} // namespace platform::archive::detail
