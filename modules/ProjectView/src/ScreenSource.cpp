#include "ProjectView/ScreenSource.hpp"

#include <QGuiApplication>

namespace project_view {

namespace {

// A screen's number for as long as the process runs: its address would be reused after it is gone.
int screenId(QScreen* screen)
{
    static const char* const key = "plumoDisplayId";
    static int next = 1;
    QVariant id = screen->property(key);
    if (!id.isValid()) {
        id = next++;
        screen->setProperty(key, id);
    }
    return id.toInt();
}

} // namespace

ApplicationScreenSource::ApplicationScreenSource()
{
    connect(qGuiApp, &QGuiApplication::screenAdded, this,
        [this](QScreen* screen) { emit displayAdded(displayOf(screen)); });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this,
        [this](QScreen* screen) { emit displayRemoved(displayOf(screen)); });
}

std::vector<ScreenSource::Display> ApplicationScreenSource::displays() const
{
    std::vector<Display> result;
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        result.push_back(displayOf(primary));
    }
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen()) {
            result.push_back(displayOf(screen));
        }
    }
    return result;
}

ScreenSource::Display ApplicationScreenSource::displayOf(QScreen* screen)
{
    return { screen, screen->geometry(), screenId(screen) };
}

} // namespace project_view
