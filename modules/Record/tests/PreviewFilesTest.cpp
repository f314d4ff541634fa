#include <Record/PreviewFiles.hpp>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace record {
namespace {

TEST(PreviewFilesTest, OnlyLeftoverPreviewFilesAreRemoved)
{
    QTemporaryDir temporary;
    const std::filesystem::path folder = temporary.path().toStdString();
    const auto touch = [&](const std::filesystem::path& path) { std::ofstream(path) << "x"; };
    const auto movie = newPreviewFilePath(folder, "mov");
    EXPECT_EQ(movie.stem().string().size(), 36u);
    EXPECT_NE(newPreviewFilePath(folder, "mov"), movie);
    touch(movie);
    touch(newPreviewFilePath(folder, "mp4"));
    touch(newPreviewFilePath(folder, "gif"));
    touch(folder / "3F2504E0-4F89-11D3-9A0C-0305E82C3301.mov"); // another run's, in any case
    const std::filesystem::path kept[] = { folder / "holiday.mov", newPreviewFilePath(folder, "txt"),
        folder / "3F2504E0-4F89-11D3-9A0C-0305E82C3301-copy.mov", folder / "not-a-uuid-but-thirty-six-characters.mp4" };
    for (const auto& path : kept) {
        touch(path);
    }
    std::filesystem::create_directory(newPreviewFilePath(folder, "mov")); // a folder is never ours

    EXPECT_EQ(removeLeftoverPreviewFiles(folder), 4);
    for (const auto& path : kept) {
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
    EXPECT_EQ(removeLeftoverPreviewFiles(folder / "missing"), 0);
}

} // namespace
} // namespace record
