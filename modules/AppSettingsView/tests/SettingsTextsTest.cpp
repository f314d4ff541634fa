#include <AppSettingsView/SettingsTexts.hpp>

#include <gtest/gtest.h>

namespace {

using namespace app_settings_view;

TEST(SettingsTexts, VersionTextEndsInTheLastPieceOfTheBuild)
{
    const std::optional<QString> none;
    struct Case {
        std::optional<QString> version;
        std::optional<QString> build;
        QString text;
    };
    const std::vector<Case> cases {
        { QString("3.2"), QString("145"), "v 3.2 (145)" },
        { QString("3.2"), QString("3.2.145"), "v 3.2 (145)" },
        { QString("3.2"), QString("3.2."), "v 3.2 (2)" },
        { QString("3.2"), QString("."), "" },
        { QString("3.2"), QString(""), "" },
        { QString("3.2"), none, "" },
        { none, QString("145"), "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(versionText(c.version, c.build), c.text) << c.version.value_or("-").toStdString() << " "
                                                           << c.build.value_or("-").toStdString();
    }
}

TEST(SettingsTexts, RowsNameTheStateAndListsTheCommand)
{
    using model::PathingPermission;
    using model::VideoFileFormat;
    EXPECT_EQ(pathingRowText(PathingPermission::none), "Disabled");
    EXPECT_EQ(pathingOptionText(PathingPermission::none), "Disable");
    EXPECT_EQ(pathingRowText(PathingPermission::animationAndText), "Enabled for animation & text");
    EXPECT_EQ(pathingOptionText(PathingPermission::animationAndText), "Enable for animation & text");
    EXPECT_EQ(pathingRowText(PathingPermission::all), "Enabled for all elements");
    EXPECT_EQ(pathingOptionText(PathingPermission::all), "Enable for all elements");
    const std::vector<std::tuple<VideoFileFormat, QString, QString>> formats {
        { VideoFileFormat::mov, "MOV", "H.264 (.mov)" },
        { VideoFileFormat::mp4, "MP4", "H.264 (.mp4)" },
        { VideoFileFormat::hevc, "HEVC", "HEVC (.mov)" },
        // What the movie writer makes of it.
        { VideoFileFormat::hevcWithAlpha, "ProRes 4444 + transparency", "ProRes 4444 with transparency (.mov)" },
    };
    for (const auto& [format, row, option] : formats) {
        EXPECT_EQ(videoFormatRowText(format), row);
        EXPECT_EQ(videoFormatOptionText(format), option);
    }
}

} // namespace
