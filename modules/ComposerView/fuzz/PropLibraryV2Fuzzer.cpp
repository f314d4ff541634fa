// Feeds prop streams to the V2 reader from memory and from a file: both must come to the same end, the same error
// or elements of the same shape.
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
    return 0;
}
