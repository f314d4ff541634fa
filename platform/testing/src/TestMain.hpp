#pragma once

#include <gtest/gtest.h>

#include <cstring>

namespace platform::testing {

// Listing tests must work without a display, so the Qt application is only made for a real run.
inline bool isListingTests(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            return true;
        }
    }
    return false;
}

template <typename Application>
int runTests(int argc, char** argv)
{
    // InitGoogleTest removes the flags it knows, so ask before it runs.
    const bool listing = isListingTests(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (listing) {
        return RUN_ALL_TESTS();
    }
    Application application(argc, argv);
    Application::setOrganizationName("plumo3-tests");
    Application::setApplicationName("plumo3-tests");
    return RUN_ALL_TESTS();
}

} // namespace platform::testing
