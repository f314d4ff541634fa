// Feeds arbitrary bytes to the keyed-archive reader. Rejections are expected; crashes, hangs, leaks and
// exceptions other than the reader's own are not, and neither is a graph that reads but does not write back
// to the same bytes.
#include "SampleArchives.hpp"

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>
#include <platform/archive/PropertyList.hpp>
#include <platform/testing/FuzzRoundTrip.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::archive;
    static const ClassSet classes = samples::everyClass();
    static const UnarchiveOptions options = samples::sampleOptions();
    const auto read = [](const QByteArray& bytes) { return unarchivedObject(bytes, classes, options); };
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ArchiveObject object;
    try {
        object = read(bytes);
    } catch (const ArchiveException&) {
        return 0;
    }
    platform::testing::requireRoundTrip(
        object, [](const ArchiveObject& value) { return archivedData(value); }, read, samePropertyList);
    return 0;
}
