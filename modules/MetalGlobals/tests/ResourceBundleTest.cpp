#include <MetalGlobals/ResourceBundle.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace metal_globals;

TEST(ResourceBundleTest, FirstCandidateHoldingTheBundleWins)
{
    QTemporaryDir installed;
    QTemporaryDir executable;
    ASSERT_TRUE(QDir(installed.path()).mkdir(QStringLiteral("Libraries_HelpView.bundle")));
    ASSERT_TRUE(QDir(executable.path()).mkdir(QStringLiteral("Libraries_HelpView.bundle")));

    BundleSearchFolders folders { installed.path(), QStringLiteral(":"), executable.path() };
    EXPECT_EQ(locateBundle(QStringLiteral("HelpView"), folders), installed.path() + "/Libraries_HelpView.bundle");

    folders.mainResourceFolder.reset();
    EXPECT_EQ(locateBundle(QStringLiteral("HelpView"), folders), executable.path() + "/Libraries_HelpView.bundle");
    EXPECT_FALSE(locateBundle(QStringLiteral("GalleryView"), folders));
}

TEST(ResourceBundleTest, ShaderBundleIsBuiltIntoTheModule)
{
    EXPECT_EQ(bundleName(QStringLiteral("MetalGlobals")), QStringLiteral("Libraries_MetalGlobals.bundle"));
    EXPECT_TRUE(metalGlobalsBundlePath().endsWith(QStringLiteral("Libraries_MetalGlobals.bundle")));
    EXPECT_TRUE(
        QDir(metalGlobalsBundlePath() + QStringLiteral("/Shaders")).exists(QStringLiteral("texturedQuadVertex.vert")));
}
