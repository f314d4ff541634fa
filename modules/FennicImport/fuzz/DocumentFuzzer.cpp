// Feeds a document's data entry (the keyed archive of the product's model) to the reader and converts what reads.
// What reads must read again, written back by the test writer, to a graph that writes the same bytes.
#include "GraphWriter.hpp"

#include <DocumentTestFixtures/RecordingDispatch.hpp>
#include <FennicImport/FennicClipConversion.hpp>
#include <FennicImport/FennicConversionError.hpp>
#include <FennicImport/FennicDocumentReader.hpp>
#include <FennicImport/FennicImportManagerError.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/PropertyListError.hpp>
#include <platform/testing/FuzzRoundTrip.hpp>

#include <cstddef>
#include <cstdint>

namespace {

using namespace fennic_import;

std::shared_ptr<const fennic_model::FennicCanvasClip> graphOf(const QByteArray& bytes)
{
    try {
        return unarchiveCanvasClip(bytes, false);
    } catch (const FennicImportManagerException&) {
    } catch (const platform::archive::ArchiveException&) {
    } catch (const platform::archive::PropertyListException&) {
    }
    return nullptr;
}

QByteArray written(const fennic_model::FennicCanvasClip& main)
{
    try {
        // The XML form: the binary writer may merge equal containers depending on where they lie in memory, so
        // its bytes differ between equal graphs.
        return platform::archive::archivedData(fennic_model::testing::array(fennic_model::testing::documentFixtures(main)),
            platform::archive::PropertyListFormat::xml);
    } catch (const platform::archive::ArchiveException& error) {
        platform::testing::fuzzFinding(std::string("a read graph does not write: ") + error.what());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto main = graphOf(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!main) {
        return 0;
    }
    try {
        static_cast<void>(convertCanvasClip(*main, document_test_fixtures::RecordingDispatch()));
    } catch (const FennicConversionException&) {
    }
    const QByteArray once = written(*main);
    const auto again = graphOf(once);
    if (!again) {
        platform::testing::fuzzFinding("a written graph does not read");
    }
    const QByteArray twice = written(*again);
    if (once != twice) {
        platform::testing::detail::keepForInspection(once, twice);
        platform::testing::fuzzFinding("a graph written twice changed");
    }
    return 0;
}
