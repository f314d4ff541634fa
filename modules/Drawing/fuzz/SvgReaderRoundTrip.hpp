#pragma once

#include <Drawing/DrawingElements.hpp>
#include <Drawing/SVGParser.hpp>
#include <Drawing/SVGSerializer.hpp>

#include <QFile>
#include <QUrl>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace drawing::fuzz {

// Reads the bytes as a document, through a file at the path; nothing when the reader refuses them.
inline std::optional<model::DrawingSequence> readDocument(const QByteArray& bytes, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("the scratch file cannot be written");
    }
    file.close();
    try {
        return SVGParser(QUrl::fromLocalFile(path)).parse();
    } catch (const XMLReaderException&) {
    } catch (const ParserException&) {
    }
    return std::nullopt;
}

// Equal within the writer's three decimals.
inline bool samePoint(const model::FloatPoint& a, const model::FloatPoint& b)
{
    const auto close = [](double u, double v) { return std::abs(u - v) <= 0.0005 + 1e-6 * std::abs(u); };
    return close(a.x, b.x) && close(a.y, b.y);
}

inline bool samePoint(const std::optional<model::FloatPoint>& a, const std::optional<model::FloatPoint>& b)
{
    return a.has_value() == b.has_value() && (!a || samePoint(*a, *b));
}

inline bool samePath(const model::Path& a, const model::Path& b)
{
    if (a.isClosed != b.isClosed || a.nodes.size() != b.nodes.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.nodes.size(); ++i) {
        if (!samePoint(a.nodes[i].point, b.nodes[i].point) || !samePoint(a.nodes[i].inHandle, b.nodes[i].inHandle)
            || !samePoint(a.nodes[i].outHandle, b.nodes[i].outHandle)) {
            return false;
        }
    }
    return true;
}

// Whether the document can carry the frame rate: it has one only with two frames or more, in a duration of six
// decimals, which holds a rate only as far as its precision goes.
inline bool carriesRate(std::size_t frames, std::int64_t rate)
{
    if (frames < 2 || rate <= 0) {
        return false;
    }
    const double n = static_cast<double>(frames);
    const double duration = QString::asprintf("%f", n / static_cast<double>(rate)).toDouble();
    return duration > 0 && std::round(n / duration) == static_cast<double>(rate);
}

// What the writer keeps of a sequence: per frame, each shape's paths (to three decimals) and colour; and the
// frame rate where the document can carry it.
inline bool sameContent(const model::DrawingSequence& a, const model::DrawingSequence& b)
{
    if (a.drawings.size() != b.drawings.size()) {
        return false;
    }
    if (carriesRate(a.drawings.size(), a.framesPerSecond) && a.framesPerSecond != b.framesPerSecond) {
        return false;
    }
    for (std::size_t i = 0; i < a.drawings.size(); ++i) {
        const auto shapesA = shapes(a.drawings[i]);
        const auto shapesB = shapes(b.drawings[i]);
        if (shapesA.size() != shapesB.size()) {
            return false;
        }
        for (std::size_t k = 0; k < shapesA.size(); ++k) {
            if (shapesA[k].color != shapesB[k].color || shapesA[k].paths.size() != shapesB[k].paths.size()) {
                return false;
            }
            for (std::size_t p = 0; p < shapesA[k].paths.size(); ++p) {
                if (!samePath(shapesA[k].paths[p], shapesB[k].paths[p])) {
                    return false;
                }
            }
        }
    }
    return true;
}

// The empty string when a document the reader accepted writes, reads back to the same frames, paths and colours,
// and writes the same text again; otherwise what went wrong. A sequence of several frames without a frame rate
// (a foreign document with no timeline) has nothing to write and passes.
inline std::string roundTripFault(const model::DrawingSequence& read, const QString& scratchPath)
{
    const DrawingGraphicsSource noStore = [](const model::PersistentStoreId&) -> core_data_model::DrawingGraphicsData {
        throw std::runtime_error("read drawings carry their elements");
    };
    QString once;
    try {
        once = SVGSerializer(noStore).serialize(read);
    } catch (const SVGSerializerException& error) {
        if (error.code() == SVGSerializerError::invalidFrameRate) {
            return {};
        }
        return "a sequence read does not write: " + std::string(error.what());
    }
    const auto again = readDocument(once.toUtf8(), scratchPath);
    if (!again) {
        return "what was written does not read back";
    }
    if (!sameContent(read, *again)) {
        return "the frames, paths or colours changed on their way back";
    }
    if (SVGSerializer(noStore).serialize(*again) != once) {
        return "written again, the text differs";
    }
    return {};
}

} // namespace drawing::fuzz
