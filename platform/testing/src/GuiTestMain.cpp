#include "TestMain.hpp"
#include "platform/testing/BeforeGuiApplication.hpp"

#include <QApplication>

#include <vector>

namespace platform::testing {
namespace {

std::vector<void (*)()>& beforeApplicationHooks()
{
    static std::vector<void (*)()> hooks;
    return hooks;
}

} // namespace

BeforeGuiApplication::BeforeGuiApplication(void (*hook)())
{
    beforeApplicationHooks().push_back(hook);
}

} // namespace platform::testing

int main(int argc, char** argv)
{
    return platform::testing::runTests<QApplication>(argc, argv, [] {
        for (auto* hook : platform::testing::beforeApplicationHooks()) {
            hook();
        }
    });
}
