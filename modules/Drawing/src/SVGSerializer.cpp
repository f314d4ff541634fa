#include "Drawing/SVGSerializer.hpp"

#include "XmlTextWriter.hpp"

#include <Graphics/PathOperations.hpp>

#include <CoreDataModel/CodedAttributes.hpp>

#include <Common/ColorConversions.hpp>

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

const QString svgNamespace = QStringLiteral("http://www.w3.org/2000/svg");
const QString xlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");
const QString generatorComment
    = QStringLiteral(" Generator: Plumo SVG Serializer, Version 1.0 (https://plumo3.app/) ");
const QString documentType = QStringLiteral(
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">");

// The union of the frames' bounds; nothing when no frame has bounds that a number can write.
std::optional<QRectF> sequenceBounds(const model::DrawingSequence& sequence)
{
    std::optional<QRectF> united;
    for (const auto& frame : sequence.drawings) {
        if (core_data_model::coded::isNullRect(frame.bounds)) {
            continue;
        }
        united = united ? united->united(frame.bounds) : frame.bounds;
    }
    if (!united || !std::isfinite(united->x()) || !std::isfinite(united->y()) || !std::isfinite(united->width())
        || !std::isfinite(united->height())) {
        return std::nullopt;
    }
    return united;
}

double clampedComponent(double component)
{
    return component >= 0 ? std::min(component, 1.0) : 0.0;
}

struct ColorText {
    QString hex;
    std::optional<QString> opacity;
};

ColorText colorText(const QColor& color)
{
    const common::RGBA rgba = common::rgba(color);
    const auto byte = [](double component) { return static_cast<int>(std::round(clampedComponent(component) * 255)); };
    ColorText text;
    text.hex = QString::asprintf("#%02X%02X%02X", byte(rgba.red), byte(rgba.green), byte(rgba.blue));
    const double alpha = clampedComponent(rgba.alpha);
    if (alpha < 1) {
        text.opacity = QString::asprintf("%f", alpha);
    }
    return text;
}

} // namespace

std::string describe(SVGSerializerError error)
{
    switch (error) {
    case SVGSerializerError::formatterError:
        return "formatterError";
    case SVGSerializerError::nilXMLString:
        return "nilXMLString";
    case SVGSerializerError::invalidFrameRate:
        return "invalidFrameRate";
    }
    return "unknown";
}

std::optional<QString> SVGNumberFormatter::string(double value) const
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    if (text == QStringLiteral("-0")) {
        text = QStringLiteral("0");
    }
    if (signedPlus_ && !text.startsWith(QLatin1Char('-'))) {
        text.prepend(QLatin1Char('+'));
    }
    return text;
}

SVGSerializer::SVGSerializer()
    : SVGSerializer(sharedStoreGraphicsSource())
{
}

SVGSerializer::SVGSerializer(DrawingGraphicsSource source)
    : source_(std::move(source))
{
}

QString SVGSerializer::number(const SVGNumberFormatter& formatter, double value) const
{
    auto text = formatter.string(value);
    if (!text) {
        throw SVGSerializerException(SVGSerializerError::formatterError);
    }
    return *text;
}

QString SVGSerializer::gradientId() const
{
    return QString::asprintf("gradient_%lu_%lu", static_cast<unsigned long>(drawingIndex_),
        static_cast<unsigned long>(gradientIndex_));
}

QString SVGSerializer::pathData(const model::Shape& shape) const
{
    QString data;
    for (const auto& path : shape.paths) {
        bool failed = false;
        const auto write = [&](QChar command, std::span<const QPointF> points) {
            data += command;
            bool first = true;
            for (const QPointF& point : points) {
                for (const double value : { point.x(), point.y() }) {
                    const auto text = (first ? unsignedFormatter_ : signedFormatter_).string(value);
                    first = false;
                    failed = failed || !text;
                    data += text.value_or(QString());
                }
            }
        };
        graphics::cgPath(path).forEach([&](const platform::geometry::PathElement& element) {
            switch (element.kind()) {
            case platform::geometry::PathElementKind::move:
                write(QLatin1Char('M'), element.points());
                break;
            case platform::geometry::PathElementKind::line:
                write(QLatin1Char('L'), element.points());
                break;
            case platform::geometry::PathElementKind::quadCurve:
                write(QLatin1Char('Q'), element.points());
                break;
            case platform::geometry::PathElementKind::cubicCurve:
                write(QLatin1Char('C'), element.points());
                break;
            case platform::geometry::PathElementKind::close:
                data += QLatin1Char('Z');
                break;
            }
        });
        if (failed) {
            throw SVGSerializerException(SVGSerializerError::formatterError);
        }
    }
    return data;
}

QString SVGSerializer::serialize(const model::DrawingSequence& drawingSequence)
{
    const auto& frames = drawingSequence.drawings;
    const auto frameCount = static_cast<std::int64_t>(frames.size());
    if (frameCount >= 2 && !(drawingSequence.framesPerSecond > 0)) {
        throw SVGSerializerException(SVGSerializerError::invalidFrameRate);
    }
    std::vector<std::vector<model::Shape>> frameShapes;
    frameShapes.reserve(frames.size());
    for (const auto& frame : frames) {
        frameShapes.push_back(shapes(loadingElements(frame, source_)));
    }

    const auto bounds = sequenceBounds(drawingSequence);
    const QRectF exact = bounds.value_or(QRectF(0, 0, 0, 0));
    const double boxX = bounds ? std::floor(exact.left()) : 0;
    const double boxY = bounds ? std::floor(exact.top()) : 0;
    const double boxW = bounds ? std::ceil(exact.right()) - boxX : 0;
    const double boxH = bounds ? std::ceil(exact.bottom()) - boxY : 0;
    const auto integer = [](double value) { return QString::asprintf("%1.0f", value); };
    const auto decimal = [](double value) { return QString::asprintf("%4.3f", value); };
    const double duration = frameCount >= 2 ? static_cast<double>(frameCount) / static_cast<double>(drawingSequence.framesPerSecond) : 0;
    const QString durationText = QString::asprintf("%fs", duration);

    XmlTextWriter xml;
    xml.writeDeclaration();
    xml.writeComment(generatorComment);
    xml.writeRaw(documentType);
    xml.startElement(QStringLiteral("svg"));
    xml.attribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.attribute(QStringLiteral("xmlns:xlink"), xlinkNamespace);
    xml.attribute(QStringLiteral("x"), integer(boxX) + QStringLiteral("px"));
    xml.attribute(QStringLiteral("y"), integer(boxY) + QStringLiteral("px"));
    xml.attribute(QStringLiteral("viewBox"),
        QStringList { integer(boxX), integer(boxY), integer(boxW), integer(boxH) }.join(QLatin1Char(' ')));
    xml.attribute(QStringLiteral("xmlns"), svgNamespace);
    xml.startElement(QStringLiteral("defs"));

    // Pass 1: the gradients of every frame.
    for (std::size_t i = 0; i < frameShapes.size(); ++i) {
        drawingIndex_ = static_cast<std::int64_t>(i);
        gradientIndex_ = 0;
        for (const auto& shape : frameShapes[i]) {
            const auto gradient = shape.color.gradientColor();
            if (!gradient) {
                continue;
            }
            xml.startElement(QStringLiteral("linearGradient"));
            xml.attribute(QStringLiteral("id"), gradientId());
            ++gradientIndex_;
            xml.attribute(QStringLiteral("gradientUnits"), QStringLiteral("userSpaceOnUse"));
            xml.attribute(QStringLiteral("x1"), number(unsignedFormatter_, gradient->point0.x()));
            xml.attribute(QStringLiteral("y1"), number(unsignedFormatter_, gradient->point0.y()));
            xml.attribute(QStringLiteral("x2"), number(unsignedFormatter_, gradient->point1.x()));
            xml.attribute(QStringLiteral("y2"), number(unsignedFormatter_, gradient->point1.y()));
            for (const auto& node : gradient->nodes) {
                const ColorText colour = colorText(node.color);
                xml.startElement(QStringLiteral("stop"));
                xml.attribute(QStringLiteral("stop-color"), colour.hex);
                if (colour.opacity) {
                    xml.attribute(QStringLiteral("stop-opacity"), *colour.opacity);
                }
                xml.attribute(QStringLiteral("offset"), number(unsignedFormatter_, node.location));
                xml.endElement();
            }
            xml.endElement();
        }
    }

    // Pass 2: the frames.
    xml.startElement(QStringLiteral("symbol"));
    xml.attribute(QStringLiteral("id"), QStringLiteral("drawing-sequence"));
    xml.attribute(QStringLiteral("viewBox"),
        QStringList { decimal(exact.x()), decimal(exact.y()), decimal(exact.width()), decimal(exact.height()) }.join(
            QLatin1Char(' ')));
    for (std::size_t i = 0; i < frameShapes.size(); ++i) {
        drawingIndex_ = static_cast<std::int64_t>(i);
        gradientIndex_ = 0;
        xml.startElement(QStringLiteral("g"));
        xml.attribute(QStringLiteral("id"), QString::asprintf("drawing_%ld", static_cast<long>(i)));
        for (const auto& shape : frameShapes[i]) {
            if (shape.color.isClear()) {
                continue;
            }
            xml.startElement(QStringLiteral("path"));
            if (shape.color.gradientColor()) {
                xml.attribute(QStringLiteral("fill"), QStringLiteral("url(#") + gradientId() + QLatin1Char(')'));
                ++gradientIndex_;
            } else {
                const ColorText colour = colorText(*shape.color.solidColor());
                xml.attribute(QStringLiteral("fill"), colour.hex);
                if (colour.opacity) {
                    xml.attribute(QStringLiteral("fill-opacity"), *colour.opacity);
                }
            }
            xml.attribute(QStringLiteral("d"), pathData(shape));
            xml.endElement();
        }
        if (frameCount >= 2) {
            const double n = static_cast<double>(frameCount);
            const auto index = static_cast<std::int64_t>(i);
            QString keyTimes;
            QString values;
            if (index == 0) {
                keyTimes = QString::asprintf("0;%7.6f;1", 1 / n);
                values = QStringLiteral("inline;none;none");
            } else if (index == frameCount - 1) {
                keyTimes = QString::asprintf("0;%7.6f;1", static_cast<double>(index) / n);
                values = QStringLiteral("none;inline;none");
            } else {
                keyTimes = QString::asprintf(
                    "0;%7.6f;%7.6f;1", static_cast<double>(index) / n, static_cast<double>(index + 1) / n);
                values = QStringLiteral("none;inline;none;none");
            }
            xml.startElement(QStringLiteral("animate"));
            xml.attribute(QStringLiteral("attributeName"), QStringLiteral("display"));
            xml.attribute(QStringLiteral("begin"), QStringLiteral("0s"));
            xml.attribute(QStringLiteral("repeatCount"), QStringLiteral("indefinite"));
            xml.attribute(QStringLiteral("dur"), durationText);
            xml.attribute(QStringLiteral("keyTimes"), keyTimes);
            xml.attribute(QStringLiteral("values"), values);
            xml.endElement();
        }
        xml.endElement();
    }
    xml.endElement(); // symbol
    xml.endElement(); // defs

    xml.startElement(QStringLiteral("use"));
    xml.attribute(QStringLiteral("xlink:href"), QStringLiteral("#drawing-sequence"));
    xml.attribute(QStringLiteral("x"), decimal(exact.x()) + QStringLiteral("px"));
    xml.attribute(QStringLiteral("y"), decimal(exact.y()) + QStringLiteral("px"));
    xml.attribute(QStringLiteral("width"), decimal(exact.width()) + QStringLiteral("px"));
    xml.attribute(QStringLiteral("height"), decimal(exact.height()) + QStringLiteral("px"));
    xml.attribute(QStringLiteral("overflow"), QStringLiteral("visible"));
    xml.endElement();
    xml.endElement(); // svg

    if (xml.text().isEmpty()) {
        throw SVGSerializerException(SVGSerializerError::nilXMLString);
    }
    return xml.text();
}

} // namespace drawing
