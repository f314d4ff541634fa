#include "Drawing/SVGParser.hpp"

#include "Drawing/DrawingOperations.hpp"

#include <Graphics/PathOperations.hpp>

#include <CoreDataModel/CodedAttributes.hpp>

#include <Common/DebugLog.hpp>

#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>

namespace drawing {

namespace {

// Characters of expanded entities one document may produce; far more than the writer's documents need.
constexpr int entityExpansionLimit = 1 << 16;

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') {
        return u - '0';
    }
    if (u >= 'a' && u <= 'f') {
        return u - 'a' + 10;
    }
    if (u >= 'A' && u <= 'F') {
        return u - 'A' + 10;
    }
    return -1;
}

std::optional<QString> attribute(const QXmlStreamAttributes& attributes, QStringView name)
{
    for (const auto& entry : attributes) {
        if (entry.qualifiedName() == name) {
            return entry.value().toString();
        }
    }
    return std::nullopt;
}

} // namespace

std::string describe(SVGParserError error)
{
    switch (error) {
    case SVGParserError::nilParser:
        return "nilParser";
    }
    return "unknown";
}

std::string describe(ParserError error)
{
    switch (error) {
    case ParserError::double_:
        return "double";
    case ParserError::duration:
        return "duration";
    case ParserError::hexColorPrefix:
        return "hexColorPrefix";
    case ParserError::hexColorValue:
        return "hexColorValue";
    case ParserError::pathOperation:
        return "pathOperation";
    case ParserError::unknownError:
        return "unknownError";
    }
    return "unknown";
}

double SVGParser::parseDouble(QStringView& text)
{
    qsizetype length = 0;
    bool pointSeen = false;
    for (; length < text.size(); ++length) {
        const QChar c = text[length];
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && length == 0) {
            continue;
        }
        if (c == QLatin1Char('.') && !pointSeen) {
            pointSeen = true;
            continue;
        }
        if (!isAsciiDigit(c)) {
            break;
        }
    }
    QByteArray digits = text.first(length).toLatin1();
    if (digits.startsWith('+')) {
        digits.remove(0, 1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
    if (digits.isEmpty() || error != std::errc() || end != digits.constData() + digits.size()
        || !(std::abs(value) <= std::numeric_limits<float>::max())) {
        throw ParserException(ParserError::double_);
    }
    text = text.sliced(length);
    return value;
}

double SVGParser::parseDuration(QStringView& text)
{
    QStringView rest = text;
    const double value = parseDouble(rest);
    if (rest.isEmpty() || rest.front() != QLatin1Char('s')) {
        throw ParserException(ParserError::duration);
    }
    text = rest.sliced(1);
    return value;
}

QColor SVGParser::parseHexColor(QStringView& text)
{
    if (text.isEmpty() || text.front() != QLatin1Char('#')) {
        throw ParserException(ParserError::hexColorPrefix);
    }
    QStringView digits = text.sliced(1);
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == QLatin1Char('+') || digits.front() == QLatin1Char('-'))) {
        negative = digits.front() == QLatin1Char('-');
        digits = digits.sliced(1);
    }
    if (digits.isEmpty()) {
        throw ParserException(ParserError::hexColorValue);
    }
    std::uint64_t magnitude = 0;
    for (const QChar c : digits) {
        const int digit = hexDigit(c);
        // One more digit must keep the magnitude within a signed 64-bit integer.
        if (digit < 0 || magnitude > (std::uint64_t { 1 } << 59)) {
            throw ParserException(ParserError::hexColorValue);
        }
        magnitude = magnitude * 16 + static_cast<std::uint64_t>(digit);
    }
    const std::uint64_t limit = negative ? (std::uint64_t { 1 } << 63) : (std::uint64_t { 1 } << 63) - 1;
    if (magnitude > limit) {
        throw ParserException(ParserError::hexColorValue);
    }
    const std::uint64_t bits = negative ? ~magnitude + 1 : magnitude;
    text = QStringView();
    return QColor::fromRgbF(static_cast<float>(((bits >> 16) & 0xFF) / 255.0),
        static_cast<float>(((bits >> 8) & 0xFF) / 255.0), static_cast<float>((bits & 0xFF) / 255.0), 1.0F);
}

std::vector<platform::geometry::Path> SVGParser::parsePathData(QStringView& text)
{
    std::vector<platform::geometry::Path> outlines;
    std::optional<platform::geometry::Path> open;
    const auto point = [&text] {
        const double x = parseDouble(text);
        const double y = parseDouble(text);
        return QPointF(x, y);
    };
    while (!text.isEmpty()) {
        const QChar command = text.front();
        text = text.sliced(1);
        if (command == QLatin1Char('M')) {
            open.emplace();
            open->moveTo(point());
        } else if (command == QLatin1Char('L')) {
            const QPointF to = point();
            if (open) {
                open->lineTo(to);
            }
        } else if (command == QLatin1Char('C')) {
            const QPointF control1 = point();
            const QPointF control2 = point();
            const QPointF to = point();
            if (open) {
                open->cubicTo(control1, control2, to);
            }
        } else if (command == QLatin1Char('Z')) {
            if (open) {
                open->close();
                outlines.push_back(std::move(*open));
                open.reset();
            }
        } else {
            throw ParserException(ParserError::pathOperation);
        }
    }
    return outlines;
}

SVGParser::SVGParser(const QUrl& url)
    : drawingSequence_(QUuid::createUuid(), {}, 0, std::nullopt, {})
{
    if (!url.isLocalFile()) {
        throw SVGParserException(SVGParserError::nilParser);
    }
    file_ = std::make_unique<QFile>(url.toLocalFile());
    if (!file_->open(QIODevice::ReadOnly)) {
        throw SVGParserException(SVGParserError::nilParser);
    }
    parser_.setDevice(file_.get());
    parser_.setNamespaceProcessing(false);
    parser_.setEntityExpansionLimit(entityExpansionLimit);
}

model::DrawingSequence SVGParser::parse()
{
    while (!parser_.atEnd()) {
        switch (parser_.readNext()) {
        case QXmlStreamReader::StartElement:
            elementStarted();
            break;
        case QXmlStreamReader::EndElement:
            elementEnded();
            break;
        default:
            break;
        }
    }
    if (parser_.hasError()) {
        common::debugLog(common::DLogWarningLevel::error,
            QStringLiteral("PARSE ERROR OCCURRED: ") + parser_.errorString());
        if (parser_.errorString().isEmpty()) {
            throw ParserException(ParserError::unknownError);
        }
        throw XMLReaderException(QStringLiteral("%1 (line %2, column %3)")
                                     .arg(parser_.errorString())
                                     .arg(parser_.lineNumber())
                                     .arg(parser_.columnNumber())
                                     .toStdString());
    }
    return drawingSequence_;
}

void SVGParser::elementStarted()
{
    const QStringView name = parser_.qualifiedName();
    const QXmlStreamAttributes attributes = parser_.attributes();
    if (name == u"g") {
        const auto id = attribute(attributes, u"id");
        if (id && id->startsWith(QStringLiteral("drawing_"))) {
            drawing_ = model::Drawing(QUuid::createUuid(), core_data_model::coded::nullRect(),
                std::vector<model::DrawingElementWrapper> {}, 0);
        }
    } else if (name == u"path") {
        const auto fill = attribute(attributes, u"fill");
        const auto data = attribute(attributes, u"d");
        if (!fill || !data) {
            return;
        }
        try {
            QStringView fillText = *fill;
            const QColor color = parseHexColor(fillText);
            QStringView pathText = *data;
            model::Shape shape;
            for (const auto& outline : parsePathData(pathText)) {
                if (auto path = graphics::pathFromPlatformPath(outline, true)) {
                    shape.paths.push_back(std::move(*path));
                }
            }
            shape.color = model::Color::solid(color);
            if (drawing_) {
                if (auto appended = appendingElement(*drawing_, shape)) {
                    drawing_ = std::move(*appended);
                }
            }
        } catch (const ParserException& error) {
            common::debugLog(common::DLogWarningLevel::notice,
                QStringLiteral("SKIPPED PATH: ") + QString::fromStdString(describe(error.code())));
        }
    } else if (name == u"animate") {
        const auto values = attribute(attributes, u"values");
        const auto dur = attribute(attributes, u"dur");
        if (values && *values == QStringLiteral("none;inline;none") && dur) {
            try {
                QStringView durText = *dur;
                duration_ = parseDuration(durText);
            } catch (const ParserException&) {
                // The frame rate stays as it was.
            }
        }
    }
}

void SVGParser::elementEnded()
{
    if (parser_.qualifiedName() != u"g") {
        return;
    }
    if (drawing_) {
        drawingSequence_.drawings.push_back(std::move(*drawing_));
        drawing_.reset();
    }
    if (duration_ > 0) {
        const double rate = std::round(static_cast<double>(drawingSequence_.drawings.size()) / duration_);
        // Only a rate the stored field (16 bits) can hold; a duration of next to nothing gives none.
        if (std::isfinite(rate) && rate <= static_cast<double>(std::numeric_limits<std::int16_t>::max())) {
            drawingSequence_.framesPerSecond = static_cast<std::int64_t>(rate);
        }
    }
}

} // namespace drawing
