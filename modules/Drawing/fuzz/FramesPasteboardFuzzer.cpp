// Feeds items of the frames pasteboard to their reader: a little-endian 32-bit length, that many bytes of
// archived elements, and the rest as the thumbnail. What reads must write and read back to the same elements and
// the same picture.
#include <Drawing/DrawingTimelineMutations.hpp>

#include <Graphics/DrawingElementSerializer.hpp>

#include <platform/testing/FuzzRoundTrip.hpp>

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    graphics::DrawingElementSerializer::registerArchiveClasses();
    if (size < 4) {
        return 0;
    }
    std::uint32_t length = 0;
    std::memcpy(&length, data, 4);
    const std::size_t elementsSize = std::min<std::size_t>(length, size - 4);
    drawing::SerializedDrawing item;
    item.elementsData = QByteArray(reinterpret_cast<const char*>(data + 4), static_cast<qsizetype>(elementsSize));
    if (4 + elementsSize < size) {
        item.thumbnailData = QByteArray(reinterpret_cast<const char*>(data + 4 + elementsSize),
            static_cast<qsizetype>(size - 4 - elementsSize));
    }
    const auto decoded = drawing::decodedSerializedDrawing(item);
    if (!decoded) {
        return 0;
    }
    drawing::SerializedDrawing written;
    try {
        written.elementsData = graphics::DrawingElementSerializer::archivedElements(decoded->elements);
    } catch (const std::exception& error) {
        platform::testing::fuzzFinding(std::string("elements that were read cannot be written: ") + error.what());
    }
    if (decoded->thumbnail) {
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !decoded->thumbnail->save(&buffer, "PNG")) {
            platform::testing::fuzzFinding("a thumbnail that was read cannot be written as PNG");
        }
        written.thumbnailData = png;
    }
    const auto again = drawing::decodedSerializedDrawing(written);
    if (!again) {
        platform::testing::fuzzFinding("the written item does not read back");
    }
    if (again->elements != decoded->elements) {
        platform::testing::fuzzFinding("the elements changed on their way back");
    }
    if (decoded->thumbnail.has_value() != again->thumbnail.has_value()
        || (decoded->thumbnail
            && decoded->thumbnail->convertToFormat(QImage::Format_ARGB32)
                != again->thumbnail->convertToFormat(QImage::Format_ARGB32))) {
        platform::testing::fuzzFinding("the thumbnail changed on its way back");
    }
    return 0;
}
