// Feeds prop streams to the V2 reader from memory and from a file: both must come to the same end, the same error
// or elements of the same shape. A drawing sequence that reads must read again, written back by the test stream
// writer, to the same frames (a layer's times and rates have no exact way back, so compositions are not rewritten).
#include "PropStream.hpp"

#include <Graphics/PathOperations.hpp>
#include <ComposerView/PropLibraryV2.hpp>
#include <ComposerView/PropLibraryV2DeserializerError.hpp>
#include <DocumentTestFixtures/RecordingDispatch.hpp>
#include <Model/Composition.hpp>
#include <Model/DrawingElementWrapper.hpp>
#include <Model/DrawingSequence.hpp>

#include <platform/testing/FuzzRoundTrip.hpp>

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace {

using namespace composer_view;

// The element without its fresh ids: kinds, counts, frame rates, ticks, layer indices and node counts.
std::string shapeOf(const model::ComposableElementWrapper& element)
{
    std::string text;
    if (const auto* sequence = element.drawingSequence()) {
        text += "S" + std::to_string(sequence->framesPerSecond) + "[";
        for (const auto& drawing : sequence->drawings) {
            text += "D" + std::to_string(drawing.elements ? drawing.elements->size() : 0) + "(";
            for (const auto& wrapper : *drawing.elements) {
                for (const auto& path : wrapper.shape()->paths) {
                    text += std::to_string(path.nodes.size()) + (path.isClosed ? "c" : "o") + ",";
                }
            }
            text += ")";
        }
        return text + "]";
    }
    if (const auto* composition = element.composition()) {
        text += "C[";
        for (const auto& layer : composition->composedElements) {
            text += "L" + std::to_string(layer.layerIndex) + "@" + std::to_string(layer.startTick) + "+"
                + std::to_string(layer.duration()) + ":" + shapeOf(layer.element) + ";";
        }
        return text + "]";
    }
    return "?";
}

std::string outcome(const std::function<model::ComposableElementWrapper()>& read)
{
    try {
        return shapeOf(read());
    } catch (const PropLibraryV2DeserializerException& error) {
        return "error " + std::to_string(static_cast<int>(error.code()));
    }
}

QByteArray pathRecordOf(const model::Path& path)
{
    QByteArray types;
    std::vector<QPointF> points;
    const platform::geometry::Path platformPath = graphics::cgPath(path);
    for (const auto& element : platformPath.elements()) {
        static constexpr char typeOf[] = { 0, 1, 2, 3, 4 };
        types.append(typeOf[static_cast<int>(element.kind())]);
        for (const QPointF& point : element.points()) {
            points.push_back(point);
        }
    }
    return testing::pathRecord(types, points);
}

QByteArray sequenceRecordOf(const model::DrawingSequence& sequence)
{
    std::vector<QByteArray> drawings;
    for (const auto& drawing : sequence.drawings) {
        std::vector<QByteArray> shapes;
        for (const auto& wrapper : *drawing.elements) {
            std::vector<QByteArray> paths;
            for (const auto& path : wrapper.shape()->paths) {
                paths.push_back(pathRecordOf(path));
            }
            const QColor color = *wrapper.shape()->color.solidColor();
            shapes.push_back(testing::shapeRecord(paths, static_cast<std::int32_t>(color.rgb() & 0xFFFFFF)));
        }
        drawings.push_back(testing::drawingRecord(shapes));
    }
    return testing::drawingSequenceRecord(static_cast<std::uint16_t>(sequence.framesPerSecond), drawings);
}

bool sameFrames(const model::DrawingSequence& a, const model::DrawingSequence& b)
{
    if (a.framesPerSecond != b.framesPerSecond || a.drawings.size() != b.drawings.size()) {
        return false;
    }
    for (std::size_t index = 0; index < a.drawings.size(); ++index) {
        const auto& first = *a.drawings[index].elements;
        const auto& second = *b.drawings[index].elements;
        if (first != second) {
            return false;
        }
    }
    return true;
}

void requireSequenceRoundTrip(const model::DrawingSequence& sequence, const codable::ElementKindDispatch& dispatch)
{
    const QByteArray written = sequenceRecordOf(sequence);
    try {
        const auto again = readPropLibraryV2(written, dispatch);
        if (!again.drawingSequence() || !sameFrames(sequence, *again.drawingSequence())) {
            platform::testing::fuzzFinding("a drawing sequence written back reads to other frames");
        }
    } catch (const PropLibraryV2DeserializerException& error) {
        platform::testing::fuzzFinding(std::string("a drawing sequence written back does not read: ") + error.what());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const document_test_fixtures::RecordingDispatch dispatch;
    const std::string fromMemory = outcome([&] { return readPropLibraryV2(bytes, dispatch); });

    const QString path = folder.filePath("prop");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        platform::testing::fuzzFinding("cannot write the prop file");
    }
    file.close();
    const std::string fromFile = outcome([&] { return readPropLibraryV2(path, dispatch); });
    if (fromMemory != fromFile) {
        platform::testing::fuzzFinding("memory and file disagree: " + fromMemory + " / " + fromFile);
    }
    try {
        const auto element = readPropLibraryV2(bytes, dispatch);
        if (const auto* sequence = element.drawingSequence()) {
            requireSequenceRoundTrip(*sequence, dispatch);
        }
    } catch (const PropLibraryV2DeserializerException&) {
    }
    return 0;
}
