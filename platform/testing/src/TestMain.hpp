#pragma once

#include <platform/testing/ProgramHome.hpp>

#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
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

// Runs the tests in a home of this program's own, made before `beforeApplication` and the Qt application so that
// both see it.
template <typename Application, typename BeforeApplication>
int runTests(int argc, char** argv, BeforeApplication beforeApplication)
{
    // InitGoogleTest removes the flags it knows, so ask before it runs.
    const bool listing = isListingTests(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (listing) {
        return RUN_ALL_TESTS();
    }
    const ProgramHome home(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
    if (!home.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(home.problem()));
        return 1;
    }
    beforeApplication();
    Application application(argc, argv);
    Application::setOrganizationName("plumo3-tests");
    Application::setApplicationName("plumo3-tests");
    const int result = RUN_ALL_TESTS();
    // Quit as the application does, so that what is released at aboutToQuit (singletons' windows) goes while the
    // application object still exists rather than with the process's statics.
    QTimer::singleShot(0, &application, &Application::quit);
    Application::exec();
    return result;
}

} // namespace platform::testing
