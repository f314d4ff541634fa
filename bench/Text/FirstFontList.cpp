// One first request of the process, timed: "list" asks for the editor's list of font families, "database" lists
// the font database's families and faces alone. Prints the milliseconds the request took.
#include <Text/CommonFonts.hpp>

#include <platform/async/MainQueue.hpp>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const QGuiApplication application(argc, argv);
    const bool list = argc > 1 && std::strcmp(argv[1], "list") == 0;
    const auto start = std::chrono::steady_clock::now();
    std::size_t faces = 0;
    if (list) {
        bool done = false;
        text::CommonFonts::shared().loadFontFamilyNamesAndDescriptors().then([&](const text::FontFamilyList& families) {
            for (const auto& family : families) {
                faces += family.descriptors.size();
            }
            done = true;
        });
        platform::async::MainQueue::runUntil([&] { return done; }, std::chrono::minutes(1));
    } else {
        for (const QString& family : QFontDatabase::families()) {
            faces += static_cast<std::size_t>(QFontDatabase::styles(family).size());
        }
    }
    const double milliseconds
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.4f\n", faces > 0 ? milliseconds : -1.0);
    return 0;
}
