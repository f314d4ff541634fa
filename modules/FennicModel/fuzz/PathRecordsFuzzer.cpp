// Feeds a keyframe's packed path records to their reader. What reads must read again, written back as records, to
// the same path.
#include "GraphWriter.hpp"

#include <FennicModel/FennicPathRecords.hpp>

#include <platform/testing/FuzzRoundTrip.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    platform::geometry::Path path;
    try {
        path = fennic_model::pathFromRecords(bytes);
    } catch (const fennic_model::FennicPathException&) {
        return 0;
    }
    const QByteArray written = fennic_model::testing::pathRecordsOf(path);
    platform::geometry::Path again;
    try {
        again = fennic_model::pathFromRecords(written);
    } catch (const fennic_model::FennicPathException& error) {
        platform::testing::fuzzFinding(std::string("written records do not read: ") + error.what());
    }
    if (!(again == path)) {
        platform::testing::fuzzFinding("path records read back to another path");
    }
    return 0;
}
