#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QString>
#include <QUuid>

#include <optional>

namespace model {

// Texts of the model compare by canonical equivalence: "é" written precomposed equals "e" followed by a
// combining accent. Hashing feeds the composed (NFC) form so that equal texts hash alike.
bool textEqual(const QString& a, const QString& b);
bool textEqual(const std::optional<QString>& a, const std::optional<QString>& b);
void hashText(platform::hashing::Hasher& hasher, const QString& text);
// A presence flag, then the text when there is one.
void hashText(platform::hashing::Hasher& hasher, const std::optional<QString>& text);

// A UUID feeds its 16 bytes in RFC 4122 order.
void hashUuid(platform::hashing::Hasher& hasher, const QUuid& id);

} // namespace model
