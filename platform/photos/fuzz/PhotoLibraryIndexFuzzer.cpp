// Feeds arbitrary bytes to the photo library's index reader. Anything reads (what is not an index reads as an
// empty one); what reads must write, read back and write again to the same bytes.
#include <platform/photos/PhotoLibraryIndex.hpp>

#include <platform/testing/FuzzRoundTrip.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::photos::detail;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    platform::testing::requireRoundTrip(decodePhotoIndex(bytes), encodePhotoIndex, decodePhotoIndex);
    return 0;
}
