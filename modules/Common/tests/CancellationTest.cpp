#include <Common/Cancellation.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using common::Canceler;

TEST(Canceler, StaysCanceledOnceCanceled)
{
    const auto canceler = std::make_shared<Canceler>();
    EXPECT_FALSE(canceler->canceled());
    std::thread owner([canceler] { canceler->cancel(); });
    owner.join();
    EXPECT_TRUE(canceler->canceled());
    canceler->cancel();
    EXPECT_TRUE(canceler->canceled());
}

} // namespace
