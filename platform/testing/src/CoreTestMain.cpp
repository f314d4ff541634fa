#include "TestMain.hpp"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    return platform::testing::runTests<QCoreApplication>(argc, argv, [] {});
}
