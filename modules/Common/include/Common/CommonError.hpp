#pragma once

#include <platform/hashing/Hasher.hpp>

#include <system_error>
#include <type_traits>

namespace common {

// Errors of the common module, in their defined order. As error codes, the category is named after the type
// ("common::CommonError") and the value is the case's position; they are thrown as std::system_error.
enum class CommonError {
    downcastFailed,
    unauthorized,
    unimplemented,
};

enum class FileError {
    fileObjectNotFolder,
    folderNotFound,
};

[[nodiscard]] const std::error_category& commonErrorCategory() noexcept;
[[nodiscard]] const std::error_category& fileErrorCategory() noexcept;

[[nodiscard]] std::error_code make_error_code(CommonError error) noexcept;
[[nodiscard]] std::error_code make_error_code(FileError error) noexcept;

// Hashing feeds the case's position as one byte.
void hash(platform::hashing::Hasher& hasher, CommonError error);
void hash(platform::hashing::Hasher& hasher, FileError error);

} // namespace common

template <> struct std::is_error_code_enum<common::CommonError> : std::true_type {
};
template <> struct std::is_error_code_enum<common::FileError> : std::true_type {
};
