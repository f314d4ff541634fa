// Feeds arbitrary bytes to the reader of the drawing entries beside a copied layer, as anything may have written
// into the pasteboard folder. Rejections are expected; an entry that reads must write and read back the same.
#include "DrawingEntry.hpp"

#include <ComposedElementToolsView/ComposedElementPasteboardError.hpp>

#include <platform/archive/PropertyList.hpp>
#include <platform/testing/FuzzRoundTrip.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

namespace cetv = composed_element_tools_view;
using Entry = std::pair<core_data_model::DrawingGraphicsData, core_data_model::DrawingRenderingData>;

std::optional<Entry> read(const QByteArray& bytes)
{
    try {
        return cetv::drawingEntryFromData(bytes, 1);
    } catch (const cetv::ComposedElementPasteboardException&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<Entry> entry = read(bytes);
    if (!entry) {
        return 0;
    }
    platform::testing::requireRoundTrip(
        *entry, [](const Entry& value) { return cetv::drawingEntryData(value.first, value.second); },
        [](const QByteArray& again) { return cetv::drawingEntryFromData(again, 1); },
        platform::archive::samePropertyList);
    return 0;
}
