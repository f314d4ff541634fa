#include "ComposedElementTestSupport.hpp"

#include <Model/MaskToolBuffers.hpp>

#include <platform/gpu/PixelBuffer.hpp>

#include <platform/files/ExtendedAttributes.hpp>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace model {
namespace {

std::uint8_t& pixel(MaskToolMaskBuffer& buffer, int x, int y)
{
    return reinterpret_cast<std::uint8_t*>(buffer.pixelBuffer()->baseAddress())[y * buffer.bytesPerRow() + x];
}

// Saved buffers go to a caches folder of the test's own.
class SavedMaskBufferFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        cacheHome_ = new QTemporaryDir;
        qputenv("XDG_CACHE_HOME", cacheHome_->path().toUtf8());
        MaskToolMaskBuffer::removeSavedBuffersDirectory();
    }
    static void TearDownTestSuite()
    {
        MaskToolMaskBuffer::removeSavedBuffersDirectory();
        delete cacheHome_;
        cacheHome_ = nullptr;
    }

    static QStringList savedFiles()
    {
        return QDir(*MaskToolMaskBuffer::savedBuffersDirectory()).entryList(QDir::Files);
    }

    QTemporaryDir scratch_;

private:
    static inline QTemporaryDir* cacheHome_ = nullptr;
};

TEST_F(SavedMaskBufferFiles, SavingUnchangedContentsWritesOneFile)
{
    const QStringList before = savedFiles();
    MaskToolMaskBuffer buffer("current", QSizeF(300, 200), false);
    buffer.clear();
    ASSERT_TRUE(buffer.save());
    const std::optional<QUrl> first = buffer.url();
    ASSERT_TRUE(first);
    const QString name = first->fileName();
    EXPECT_EQ(name.size(), 36);
    EXPECT_EQ(name, name.toUpper());
    EXPECT_TRUE(first->toLocalFile().endsWith("/MaskToolBuffers/" + name));
    ASSERT_TRUE(buffer.save());
    EXPECT_EQ(buffer.url(), first);
    EXPECT_EQ(savedFiles().size(), before.size() + 1);

    buffer.invert();
    ASSERT_TRUE(buffer.save());
    EXPECT_NE(buffer.url(), first);
    EXPECT_EQ(savedFiles().size(), before.size() + 2);

    // Arithmetic makes new contents, even when it computes nothing.
    MaskToolMaskBuffer other("other", QSizeF(300, 200), false);
    MaskToolMaskBuffer smaller("smaller", QSizeF(3, 2), false);
    other.clear();
    ASSERT_TRUE(other.save());
    EXPECT_FALSE(other.combine(smaller, smaller));
    EXPECT_EQ(other.url(), std::nullopt);

    // A copy takes over the file, so saving it writes nothing new.
    MaskToolMaskBuffer copy("copy", QSizeF(300, 200), false);
    ASSERT_TRUE(copy.copy(buffer));
    ASSERT_TRUE(copy.save());
    EXPECT_EQ(copy.url(), buffer.url());
    EXPECT_EQ(savedFiles().size(), before.size() + 3);
}

TEST_F(SavedMaskBufferFiles, SizeAttributesAreLittleEndianInt32)
{
    MaskToolMaskBuffer buffer("current", QSizeF(300, 200), false);
    buffer.clear();
    ASSERT_TRUE(buffer.save());
    const QString path = buffer.url()->toLocalFile();
    EXPECT_EQ(platform::files::extendedAttribute(path, "zq_w"), QByteArray::fromHex("2c010000"));
    EXPECT_EQ(platform::files::extendedAttribute(path, "zq_h"), QByteArray::fromHex("c8000000"));
    EXPECT_EQ(savedMaskBufferSize(path), common::IntSize(300, 200));
    EXPECT_EQ(QImage(path).size(), QSize(300, 200));
}

TEST_F(SavedMaskBufferFiles, SavedMaskRoundTrips)
{
    MaskToolMaskBuffer buffer("current", QSizeF(33, 17), false);
    buffer.clear();
    buffer.draw([](QPainter& painter) { painter.fillRect(QRect(3, 2, 10, 5), QColor(128, 128, 128)); });
    pixel(buffer, 32, 16) = 255;
    ASSERT_TRUE(buffer.save());

    MaskToolMaskBuffer loaded("loaded", QSizeF(33, 17), false);
    ASSERT_TRUE(loaded.load(*buffer.url()));
    EXPECT_TRUE(loaded.hasSameContents(buffer));
    EXPECT_EQ(loaded.url(), buffer.url());
}

TEST_F(SavedMaskBufferFiles, WriteLeavesTheBuffersFileAlone)
{
    MaskToolMaskBuffer buffer("current", QSizeF(8, 8), false);
    buffer.clear();
    const QUrl target = QUrl::fromLocalFile(scratch_.filePath("written.png"));
    ASSERT_TRUE(buffer.write(target));
    EXPECT_EQ(buffer.url(), std::nullopt);
    EXPECT_EQ(savedMaskBufferSize(target.toLocalFile()), common::IntSize(8, 8));
    EXPECT_FALSE(buffer.write(QUrl::fromLocalFile(scratch_.filePath("missing-folder/written.png"))));
}

TEST_F(SavedMaskBufferFiles, RoundTripWithoutAttributesUsesTheImageSize)
{
    MaskToolMaskBuffer buffer("current", QSizeF(30, 20), false);
    buffer.clear();
    pixel(buffer, 29, 19) = 200;
    const QUrl url = QUrl::fromLocalFile(scratch_.filePath("plain"));
    ASSERT_TRUE(buffer.write(url));
    platform::files::removeExtendedAttribute(url.toLocalFile(), "zq_w");
    platform::files::removeExtendedAttribute(url.toLocalFile(), "zq_h");
    EXPECT_EQ(savedMaskBufferSize(url.toLocalFile()), std::nullopt);
    const QSizeF size = QImage(url.toLocalFile()).size();
    MaskToolMaskBuffer loaded("loaded", size, false);
    ASSERT_TRUE(loaded.load(url));
    EXPECT_TRUE(loaded.hasSameContents(buffer));
}

TEST_F(SavedMaskBufferFiles, ImageBufferWritesItsPicture)
{
    testing::LayerFields layer;
    MaskToolImageBuffer image(layer.make(), QSizeF(12, 7));
    ASSERT_NE(image.ensureLoadable(), nullptr);
    auto* bytes = reinterpret_cast<std::uint8_t*>(image.pixelBuffer()->baseAddress());
    const std::uint8_t opaqueRed[] = { 0, 0, 255, 255 };
    std::memcpy(bytes, opaqueRed, 4);
    const QString path = scratch_.filePath("picture.png");
    ASSERT_TRUE(image.writePNG(QUrl::fromLocalFile(path)));
    const QImage written(path);
    EXPECT_EQ(written.size(), QSize(12, 7));
    EXPECT_EQ(written.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(savedMaskBufferSize(path), std::nullopt) << "no size attributes";
}

TEST_F(SavedMaskBufferFiles, LoadingScalesToTheBuffer)
{
    QImage source(100, 100, QImage::Format_Grayscale8);
    source.fill(0);
    QPainter(&source).fillRect(QRect(50, 0, 50, 100), Qt::white);
    const QString path = scratch_.filePath("half.png");
    ASSERT_TRUE(source.save(path));

    MaskToolMaskBuffer buffer("wide", QSizeF(200, 50), false);
    ASSERT_TRUE(buffer.load(QUrl::fromLocalFile(path)));
    EXPECT_EQ(pixel(buffer, 10, 25), 0);
    EXPECT_EQ(pixel(buffer, 190, 25), 255);
    EXPECT_EQ(pixel(buffer, 190, 49), 255);
    EXPECT_EQ(buffer.url(), QUrl::fromLocalFile(path));
}

TEST_F(SavedMaskBufferFiles, LoadingSomethingElseChangesNothing)
{
    const QString path = scratch_.filePath("notes.txt");
    QFile text(path);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    text.close();

    MaskToolMaskBuffer buffer("current", QSizeF(4, 4), false);
    buffer.clear();
    pixel(buffer, 1, 1) = 77;
    ASSERT_TRUE(buffer.save());
    const std::optional<QUrl> saved = buffer.url();
    EXPECT_FALSE(buffer.load(QUrl::fromLocalFile(path)));
    EXPECT_FALSE(buffer.load(QUrl::fromLocalFile(scratch_.filePath("absent.png"))));
    EXPECT_EQ(pixel(buffer, 1, 1), 77);
    EXPECT_EQ(buffer.url(), saved);
}

TEST_F(SavedMaskBufferFiles, SizeNeedsBothAttributesOfFourBytes)
{
    MaskToolMaskBuffer buffer("current", QSizeF(64, 48), false);
    buffer.clear();
    const QString path = scratch_.filePath("mask");
    ASSERT_TRUE(buffer.write(QUrl::fromLocalFile(path)));
    ASSERT_EQ(savedMaskBufferSize(path), common::IntSize(64, 48));

    platform::files::setExtendedAttribute(path, "zq_w", QByteArray::fromHex("4000000000000000"));
    EXPECT_EQ(savedMaskBufferSize(path), std::nullopt);
    platform::files::setExtendedAttribute(path, "zq_w", QByteArray::fromHex("ffffffff"));
    EXPECT_EQ(savedMaskBufferSize(path), std::nullopt) << "a negative width is refused";
    platform::files::removeExtendedAttribute(path, "zq_w");
    EXPECT_EQ(savedMaskBufferSize(path), std::nullopt);
    EXPECT_EQ(savedMaskBufferSize(scratch_.filePath("absent")), std::nullopt);
}

TEST_F(SavedMaskBufferFiles, DeletingASavedBuffer)
{
    MaskToolMaskBuffer buffer("current", QSizeF(4, 4), false);
    buffer.clear();
    ASSERT_TRUE(buffer.save());
    const QString name = buffer.url()->fileName();
    const QString outside = scratch_.filePath("keep.png");
    ASSERT_TRUE(buffer.write(QUrl::fromLocalFile(outside)));

    MaskToolMaskBuffer::deleteSavedBuffer("../" + QFileInfo(outside).fileName());
    MaskToolMaskBuffer::deleteSavedBuffer(outside);
    EXPECT_TRUE(QFile::exists(outside));
    MaskToolMaskBuffer::deleteSavedBuffer(name);
    EXPECT_FALSE(QFile::exists(buffer.url()->toLocalFile()));
    MaskToolMaskBuffer::deleteSavedBuffer(name);
}

} // namespace
} // namespace model
