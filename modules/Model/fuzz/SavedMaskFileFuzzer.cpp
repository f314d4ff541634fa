// Feeds arbitrary bytes, as a saved mask file, to the mask buffer's loader. Files that are not images are
// refused; an image is scaled to the buffer and kept as grey levels, and what it loads as must save and load
// again to the same pixels and the same file.
#include <Model/MaskToolBuffers.hpp>
#include <platform/gpu/PixelBuffer.hpp>
#include <platform/testing/FuzzRoundTrip.hpp>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

// Small enough to keep runs fast, uneven so that rows are padded.
const QSizeF bufferSize(21, 13);

const QString& inputPath()
{
    static const QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("mask"));
    return path;
}

// The grey levels row after row, padding left out.
QByteArray pixelsOf(model::MaskToolMaskBuffer& buffer)
{
    const auto pixels = buffer.pixelBuffer();
    QByteArray rows;
    for (int y = 0; y < pixels->height(); ++y) {
        rows.append(reinterpret_cast<const char*>(pixels->baseAddress()) + std::ptrdiff_t(y) * pixels->bytesPerRow(),
            pixels->width());
    }
    return rows;
}

// Loads `fileBytes` as a saved mask file; nullopt when the loader refuses them.
std::optional<QByteArray> loaded(const QByteArray& fileBytes)
{
    QFile file(inputPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(fileBytes) != fileBytes.size()) {
        platform::testing::fuzzFinding("cannot write the input file");
    }
    file.close();
    model::MaskToolMaskBuffer buffer(QStringLiteral("fuzz"), bufferSize, false);
    if (!buffer.load(QUrl::fromLocalFile(inputPath()))) {
        return std::nullopt;
    }
    return pixelsOf(buffer);
}

QByteArray savedFile(const QByteArray& pixels)
{
    model::MaskToolMaskBuffer buffer(QStringLiteral("fuzz"), bufferSize, false);
    const auto target = buffer.pixelBuffer();
    for (int y = 0; y < target->height(); ++y) {
        std::memcpy(reinterpret_cast<char*>(target->baseAddress()) + std::ptrdiff_t(y) * target->bytesPerRow(),
            pixels.constData() + std::ptrdiff_t(y) * target->width(), static_cast<std::size_t>(target->width()));
    }
    const std::optional<QByteArray> png = buffer.pngData();
    if (!png) {
        throw std::runtime_error("the mask does not save as PNG");
    }
    return *png;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QByteArray> pixels = loaded(bytes);
    if (!pixels) {
        return 0;
    }
    platform::testing::requireRoundTrip(*pixels, savedFile, [](const QByteArray& file) {
        const std::optional<QByteArray> again = loaded(file);
        if (!again) {
            throw std::runtime_error("a saved mask file does not load");
        }
        return *again;
    });
    return 0;
}
