// Feeds stored drawing-element lists (shapes, symbols, their paths and colours) to their reader. Damaged or
// disallowed contents are refused with the archive's error; what reads must write back to the same bytes.
#include <Graphics/DrawingElementSerializer.hpp>
#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/PropertyList.hpp>
#include <platform/testing/FuzzRoundTrip.hpp>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using graphics::DrawingElementSerializer;
    DrawingElementSerializer::registerArchiveClasses();
    const auto read = [](const QByteArray& bytes) {
        auto elements = DrawingElementSerializer::unarchivedElements(bytes);
        if (!elements) {
            throw std::runtime_error("the element list written does not read back as a list");
        }
        return *elements;
    };
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<model::DrawingElementWrapper> elements;
    try {
        const auto decoded = DrawingElementSerializer::unarchivedElements(bytes);
        if (!decoded) {
            return 0;
        }
        elements = *decoded;
    } catch (const platform::archive::ArchiveException&) {
        return 0;
    }
    platform::testing::requireRoundTrip(
        elements, &DrawingElementSerializer::archivedElements, read, platform::archive::samePropertyList);
    return 0;
}
