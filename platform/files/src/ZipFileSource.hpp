#pragma once

#include <QString>

#include <array>
#include <optional>

struct zip_source;

namespace platform::files::detail {

// A seekable libzip source over a file that reads `firstWord` in place of the file's first four bytes, so that a
// file can be read as the archive it was before its first word was replaced, without writing to it. Null with
// the error's text in `failure` when the file cannot be opened.
[[nodiscard]] zip_source* fileSource(
    const QString& path, const std::optional<std::array<char, 4>>& firstWord, QString& failure);

} // namespace platform::files::detail
