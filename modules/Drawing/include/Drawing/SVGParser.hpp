#pragma once

#include <Model/Color.hpp>
#include <Model/Drawing.hpp>
#include <Model/DrawingSequence.hpp>

#include <platform/errors/CodedException.hpp>
#include <platform/geometry/Path.hpp>

#include <QColor>
#include <QFile>
#include <QStringView>
#include <QUrl>
#include <QXmlStreamReader>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace drawing {

enum class SVGParserError {
    // The document cannot be opened (not a local file, or unreadable).
    nilParser,
};

// Errors of the value readers, and of an XML reader failure without a message of its own.
enum class ParserError {
    // No number at the current position, or one that a 32-bit float cannot hold.
    double_,
    duration,
    hexColorPrefix,
    hexColorValue,
    pathOperation,
    unknownError,
};

[[nodiscard]] std::string describe(SVGParserError error);
[[nodiscard]] std::string describe(ParserError error);

using SVGParserException = platform::errors::CodedException<SVGParserError>;
using ParserException = platform::errors::CodedException<ParserError>;

// The XML reader's own failure (malformed document, entity expansion past its limit ...), with its message.
class XMLReaderException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a document of the animated SVG writer's dialect back into a drawing sequence: frame groups whose id
// begins with "drawing_", paths with a "#RRGGBB" fill and compact M/L/C/Z data, and the last frame's "animate"
// for the frame rate. Everything else is ignored. External entities are never fetched and entity expansion is
// bounded. One instance reads one file.
class SVGParser {
public:
    // Throws SVGParserException (nilParser) when the file cannot be opened.
    explicit SVGParser(const QUrl& url);

    // The sequence read; throws XMLReaderException or ParserException (unknownError) when the XML is broken.
    [[nodiscard]] model::DrawingSequence parse();

    // Each reads from the beginning of the slice, removes what it has read and returns the value, or throws
    // ParserException.
    static double parseDouble(QStringView& text);
    static double parseDuration(QStringView& text);
    static QColor parseHexColor(QStringView& text);
    // The closed outlines of the data, in order.
    static std::vector<platform::geometry::Path> parsePathData(QStringView& text);

private:
    void elementStarted();
    void elementEnded();

    std::unique_ptr<QFile> file_;
    QXmlStreamReader parser_;
    model::DrawingSequence drawingSequence_;
    std::optional<model::Drawing> drawing_;
    double duration_ = 0;
};

} // namespace drawing
