#include "MediaTestClips.hpp"

#include <platform/media/GifWriter.hpp>
#include <platform/media/MovieWriter.hpp>
#include <platform/media/PartialFiles.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace platform::media;

namespace {

void writeBytes(const std::filesystem::path& path)
{
    std::ofstream(path, std::ios::binary) << "left by an export that was killed";
}

std::vector<std::string> sortedNames(const media_test::ScratchFolder& folder)
{
    auto names = folder.fileNames();
    std::sort(names.begin(), names.end());
    return names;
}

MovieWriterSettings smallMovie(const std::filesystem::path& path)
{
    MovieWriterSettings settings;
    settings.outputPath = path;
    settings.size = QSize(64, 48);
    settings.preset = "ultrafast";
    return settings;
}

TEST(PartialFilesTest, NamesAreHiddenBesideTheFinalPath)
{
    EXPECT_EQ(partialPathFor("/exports/a.mov"), std::filesystem::path("/exports/.a.mov.partial"));
    EXPECT_EQ(spoolPathFor("/exports/.a.gif.partial"), std::filesystem::path("/exports/.a.gif.partial.frames"));
}

TEST(PartialFilesTest, RemovesOnlyUnclaimedFilesOfItsOwnNaming)
{
    media_test::ScratchFolder folder;
    // A writer still at work claims its partial file (started first: starting one cleans the folder).
    MovieWriter live(smallMovie(folder.file("live.mov")));
    writeBytes(folder.file(".killed.mov.partial"));
    writeBytes(folder.file(".killed.gif.partial.frames")); // its partial file is gone
    writeBytes(folder.file(".spooled.gif.partial"));
    writeBytes(folder.file(".spooled.gif.partial.frames"));
    // Not of the writers' naming.
    writeBytes(folder.file("visible.partial"));
    writeBytes(folder.file(".notes.partial.txt"));
    writeBytes(folder.file("done.mov"));
    std::filesystem::create_symlink(folder.file("done.mov"), folder.file(".link.mov.partial"));

    auto removed = removeStalePartialFiles(folder.file(""));
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed,
        (std::vector { folder.file(".killed.gif.partial.frames"), folder.file(".killed.mov.partial"),
            folder.file(".spooled.gif.partial"), folder.file(".spooled.gif.partial.frames") }));
    EXPECT_EQ(sortedNames(folder),
        (std::vector<std::string> { ".link.mov.partial", ".live.mov.partial", ".notes.partial.txt", "done.mov",
            "visible.partial" }));

    live.cancel();
    EXPECT_TRUE(removeStalePartialFiles(folder.file("")).empty());
    EXPECT_TRUE(removeStalePartialFiles(folder.file("missing")).empty());
}

TEST(PartialFilesTest, StartingAWriterRemovesWhatKilledExportsLeftInItsFolder)
{
    media_test::ScratchFolder folder;
    writeBytes(folder.file(".earlier.mov.partial"));
    writeBytes(folder.file(".earlier.gif.partial"));
    writeBytes(folder.file(".earlier.gif.partial.frames"));
    {
        MovieWriter movie(smallMovie(folder.file("later.mov")));
        EXPECT_EQ(sortedNames(folder), std::vector<std::string> { ".later.mov.partial" });
    }
    writeBytes(folder.file(".earlier.mov.partial"));
    {
        GifWriter gif(GifWriterSettings { folder.file("later.gif"), QSize(8, 8) });
        EXPECT_EQ(sortedNames(folder),
            (std::vector<std::string> { ".later.gif.partial", ".later.gif.partial.frames" }));
    }
    EXPECT_TRUE(sortedNames(folder).empty());
}

} // namespace
