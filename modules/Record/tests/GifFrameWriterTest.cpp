#include "PromiseOutcome.hpp"

#include <Record/GifFrameWriter.hpp>
#include <Record/RecordingErrors.hpp>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace record {
namespace {

using testing::codeOf;
using testing::waitUntil;

TEST(GifFrameWriterTest, TheErrorsKeepTheirOrder)
{
    EXPECT_EQ(static_cast<int>(GifError::canceled), 0);
    EXPECT_EQ(static_cast<int>(GifError::compilerTooSlow), 1);
    EXPECT_EQ(static_cast<int>(GifError::createImageFailed), 2);
    EXPECT_EQ(static_cast<int>(GifError::finalizeImageFailed), 3);
}

TEST(GifFrameWriterTest, FinishingByStatus)
{
    const struct {
        const char* name;
        int frames;
        GifWriterStatus status;
        std::optional<GifError> error;
    } cases[] = {
        { "finished", 3, GifWriterStatus::finished, std::nullopt },
        { "too slow", 3, GifWriterStatus::tooSlow, GifError::compilerTooSlow },
        { "canceled", 3, GifWriterStatus::canceled, GifError::canceled },
        { "finished without frames", 0, GifWriterStatus::finished, GifError::finalizeImageFailed },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        platform::media::GifWriterSettings settings;
        settings.outputPath = (folder.path() + "/out.gif").toStdString();
        settings.size = QSize(16, 8);
        settings.frameDelayCentiseconds = 20;
        auto writer = std::make_shared<GifFrameWriter>(settings);
        EXPECT_EQ(writer->framesPerSecond(), 5);
        for (int frame = 0; frame < c.frames; ++frame) {
            auto buffer = platform::gpu::PixelBuffer::create(16, 8, platform::gpu::PixelBufferFormat::bgra32);
            std::memset(buffer->baseAddress(), 40 * frame, buffer->bytesPerRow() * 8);
            writer->append(std::move(buffer));
        }
        EXPECT_EQ(writer->appendedFrameCount(), c.frames);
        const auto outcome = testing::watch(finishGifWriter(writer, c.status));
        ASSERT_TRUE(waitUntil([&] { return outcome->settled; }));
        EXPECT_EQ(writer->waitingFrameCount(), 0);
        EXPECT_EQ(codeOf<GifError>(outcome->error), c.error);
        EXPECT_EQ(outcome->fulfilled, !c.error.has_value());
        // Only a finished GIF is left, and nothing beside it.
        std::vector<std::filesystem::path> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path().toStdString())) {
            left.push_back(entry.path().filename());
        }
        EXPECT_EQ(
            left, c.error ? std::vector<std::filesystem::path> {} : std::vector<std::filesystem::path> { "out.gif" });
    }
}

TEST(GifFrameWriterTest, AGifThatCannotStartIsCreateImageFailed)
{
    platform::media::GifWriterSettings settings;
    settings.outputPath = "/nonexistent-folder/out.gif";
    settings.size = QSize(0, 8);
    try {
        GifFrameWriter writer(settings);
        FAIL() << "a GIF of no width started";
    } catch (const GifException& error) {
        EXPECT_EQ(error.code(), GifError::createImageFailed);
    }
}

} // namespace
} // namespace record
