#pragma once

#include <QString>
#include <QUuid>

#include <optional>

namespace core_data_model {

// A fresh random UUID as 36 upper-case characters in the 8-4-4-4-12 groups.
[[nodiscard]] QString newUuidText();
// The UUID of exactly 36 characters in the 8-4-4-4-12 groups of hexadecimal digits of either case; none for
// anything else (braces, missing groups, stray characters) and for an absent text.
[[nodiscard]] std::optional<QUuid> uuidFromText(const std::optional<QString>& text);

} // namespace core_data_model
