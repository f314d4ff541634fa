#pragma once

#include <platform/files/Zip.hpp>

#include <QString>

#include <array>
#include <optional>

namespace fennic_import::detail {

// The word to read in place of the file's first four bytes: the zip signature when the file starts with the
// product's disguise "ZQfn" (bytes 6E 66 51 5A), nothing otherwise (a plain zip, a short file, anything else).
[[nodiscard]] std::optional<std::array<char, 4>> repairedFirstWord(const QString& path);

} // namespace fennic_import::detail
