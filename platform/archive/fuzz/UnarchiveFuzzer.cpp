// Feeds arbitrary bytes to the keyed-archive reader. Rejections are expected; crashes, hangs, leaks and
// exceptions other than the reader's own are not. A decoded graph is written again to exercise the writer.
#include "SampleArchives.hpp"

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::archive;
    static const ClassSet classes = samples::everyClass();
    static const UnarchiveOptions options = samples::sampleOptions();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const ArchiveObject object = unarchivedObject(bytes, classes, options);
        (void)archivedData(object);
    } catch (const ArchiveException&) {
    }
    return 0;
}
