#include <Common/CommonError.hpp>

#include <gtest/gtest.h>

namespace {

using namespace common;
using platform::hashing::Hasher;

std::uint64_t hashOfByte(unsigned char byte)
{
    Hasher hasher;
    hasher.combineBytes(&byte, 1);
    return hasher.finalize();
}

template <typename Error> std::uint64_t hashOfError(Error error)
{
    Hasher hasher;
    hash(hasher, error);
    return hasher.finalize();
}

TEST(CommonError, CodesCarryTheTypeNameAndPosition)
{
    const std::error_code unauthorized = CommonError::unauthorized;
    EXPECT_STREQ(unauthorized.category().name(), "common::CommonError");
    EXPECT_EQ(unauthorized.value(), 1);
    EXPECT_EQ(std::error_code(CommonError::unimplemented).value(), 2);
    EXPECT_STREQ(std::error_code(FileError::folderNotFound).category().name(), "common::FileError");
    EXPECT_EQ(std::error_code(FileError::folderNotFound).value(), 1);
    EXPECT_NE(std::error_code(FileError::folderNotFound), std::error_code(CommonError::unauthorized));
}

TEST(CommonError, HashesThePositionAsOneByte)
{
    EXPECT_EQ(hashOfError(CommonError::downcastFailed), hashOfByte(0));
    EXPECT_EQ(hashOfError(CommonError::unimplemented), hashOfByte(2));
    EXPECT_EQ(hashOfError(FileError::folderNotFound), hashOfByte(1));
}

TEST(CommonError, ThrownAsSystemError)
{
    try {
        throw std::system_error(CommonError::unauthorized);
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), CommonError::unauthorized);
    }
}

} // namespace
