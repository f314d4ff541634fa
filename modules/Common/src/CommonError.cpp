#include <Common/CommonError.hpp>

#include <string>

namespace common {
namespace {

class CommonErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "common::CommonError"; }

    std::string message(int value) const override
    {
        switch (static_cast<CommonError>(value)) {
        case CommonError::downcastFailed:
            return "downcast failed";
        case CommonError::unauthorized:
            return "unauthorized";
        case CommonError::unimplemented:
            return "unimplemented";
        }
        return "unknown common error";
    }
};

class FileErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "common::FileError"; }

    std::string message(int value) const override
    {
        switch (static_cast<FileError>(value)) {
        case FileError::fileObjectNotFolder:
            return "file object is not a folder";
        case FileError::folderNotFound:
            return "folder not found";
        }
        return "unknown file error";
    }
};

void hashPosition(platform::hashing::Hasher& hasher, int position)
{
    const auto byte = static_cast<unsigned char>(position);
    hasher.combineBytes(&byte, 1);
}

} // namespace

const std::error_category& commonErrorCategory() noexcept
{
    static const CommonErrorCategory category;
    return category;
}

const std::error_category& fileErrorCategory() noexcept
{
    static const FileErrorCategory category;
    return category;
}

std::error_code make_error_code(CommonError error) noexcept
{
    return { static_cast<int>(error), commonErrorCategory() };
}

std::error_code make_error_code(FileError error) noexcept
{
    return { static_cast<int>(error), fileErrorCategory() };
}

void hash(platform::hashing::Hasher& hasher, CommonError error)
{
    hashPosition(hasher, static_cast<int>(error));
}

void hash(platform::hashing::Hasher& hasher, FileError error)
{
    hashPosition(hasher, static_cast<int>(error));
}

} // namespace common
