#include "TestMain.hpp"

#include <QApplication>

int main(int argc, char** argv)
{
    return platform::testing::runTests<QApplication>(argc, argv);
}
