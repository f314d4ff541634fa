// Feeds documents to the SVG reader. Whatever it accepts must write, read back to the same frames, paths and
// colours, and write the same text again; whatever it refuses must be refused with its own errors.
#include "SvgReaderRoundTrip.hpp"

#include <Drawing/DrawingThumbnailCache.hpp>
#include <Drawing/DrawingVersionManager.hpp>

#include <platform/testing/FuzzRoundTrip.hpp>

#include <QCoreApplication>
#include <QDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString scratch = QDir::temp().filePath(QStringLiteral("drawing_svg_reader_%1.svg").arg(QCoreApplication::applicationPid()));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Reading appends shapes through the edits, which count versions and mark thumbnails: start afresh.
    drawing::DrawingVersionManager::shared().reset();
    drawing::DrawingThumbnailCache::shared().needsUpdate.clear();
    const auto read = drawing::fuzz::readDocument(bytes, scratch);
    if (!read) {
        return 0;
    }
    if (const std::string fault = drawing::fuzz::roundTripFault(*read, scratch); !fault.empty()) {
        platform::testing::fuzzFinding(fault);
    }
    return 0;
}
