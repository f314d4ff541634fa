#pragma once

#include <platform/errors/CodedException.hpp>
#include <platform/geometry/Path.hpp>

#include <QByteArray>

#include <string>

namespace fennic_model {

enum class FennicPathError {
    illegalType,
    nilPointer,
    pathNotEmpty,
};

[[nodiscard]] std::string describe(FennicPathError error);

using FennicPathException = platform::errors::CodedException<FennicPathError>;

// A keyframe's motion path as packed records of 32-bit little-endian words: a record type (0 move, 1 line, 2 quad
// curve, 3 cubic curve, 4 close) and its points as float pairs. Records are read only while they lie wholly inside
// the data; a record cut by the end, 1 to 3 bytes, or a point that is not finite give nilPointer. Empty data gives
// an empty path. Throws FennicPathException.
[[nodiscard]] platform::geometry::Path pathFromRecords(const QByteArray& data);

} // namespace fennic_model
