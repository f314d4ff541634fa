#include <platform/ui/NamedColorCache.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

namespace {

using platform::ui::Appearance;

// The cache answers as a fresh read does, in each appearance, and after switching back.
TEST(NamedColorCacheTest, FollowsTheAppearanceAndFallsBackForUnknownNames)
{
    const QPalette saved = QApplication::palette();
    const QString name = QStringLiteral("composerTimelineSelectedBorder");
    ASSERT_NE(platform::ui::namedColor(name, Appearance::light), platform::ui::namedColor(name, Appearance::dark));
    platform::ui::NamedColorCache colors;
    for (const Appearance appearance : { Appearance::light, Appearance::dark, Appearance::light }) {
        QApplication::setPalette(QPalette(appearance == Appearance::dark ? QColor(30, 30, 30) : QColor(240, 240, 240)));
        ASSERT_EQ(platform::ui::currentAppearance(), appearance);
        EXPECT_EQ(colors.color(name, Qt::magenta), platform::ui::namedColor(name, appearance));
        EXPECT_EQ(colors.color(name, Qt::magenta), platform::ui::namedColor(name, appearance)) << "asked again";
        EXPECT_EQ(colors.color(QStringLiteral("noSuchColour"), Qt::magenta), QColor(Qt::magenta));
    }
    QApplication::setPalette(saved);
}

} // namespace
