#pragma once

#include <DictionaryRepresentable/Dictionary.hpp>
#include <DictionaryRepresentable/LayerClipboard.hpp>
#include <DictionaryRepresentable/LayerDictionary.hpp>

#include <Common/Directories.hpp>
#include <Model/DrawingElementWrapper.hpp>

#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <DocumentTestFixtures/LayerFixtures.hpp>
#include <DocumentTestFixtures/RecordingDispatch.hpp>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace dictionary_representable::testing {

namespace archive = platform::archive;

using document_test_fixtures::RecordingDispatch;
using document_test_fixtures::RecordingWorker;
using document_test_fixtures::rgba;

// An Application Support folder of the test's own.
class Sandbox {
public:
    Sandbox()
        : directories_(common::DirectorySource {
            [this] { return folder_.path() + QStringLiteral("/Application Support"); },
            [this] { return folder_.path() + QStringLiteral("/Caches"); },
            [this] { return folder_.path() + QStringLiteral("/Documents"); },
        })
    {
    }

    [[nodiscard]] const common::Directories& directories() const { return directories_; }
    [[nodiscard]] LayerReadingServices services() const { return { dispatch_, directories_ }; }
    [[nodiscard]] QString masksFolder() const { return folder_.path() + QStringLiteral("/Application Support/Masks"); }
    [[nodiscard]] QString maskPath(const QUuid& id) const;
    // Writes a grey mask image of the given size for the layer id.
    void writeMask(const QUuid& id, QSize size, int grey) const;
    // The names of the files in the Masks folder, sorted.
    [[nodiscard]] QStringList maskFiles() const;

private:
    QTemporaryDir folder_;
    RecordingDispatch dispatch_;
    common::Directories directories_;
};

// A motion of two nodes that moves, turns, grows and fades.
inline std::shared_ptr<const model::RenderingModel> segmentedModel()
{
    using document_test_fixtures::node;
    return document_test_fixtures::segmentedModel(
        QPointF(0.5, 0.5), false, { node(0, { 10, 20 }), node(60, { 30, 40 }, 0.5, { 2, 2 }, 0.5f) });
}

inline std::shared_ptr<const model::RenderingModel> keyframeModel()
{
    using rendering_model::Keyframe;
    const rendering_model::KeyframeRotationStyle style {};
    return document_test_fixtures::keyframeModel({ Keyframe::make(0, { 0.5, 0.5 }, 0, { 1, 1 }, 1, {}, style, 0, 1),
        Keyframe::make(120, { 0.5, 0.5 }, 1.5f, { 1, 1 }, 0.25f, {}, style, 1, 1) });
}

model::TextElement sampleTextElement(std::optional<QColor> fillColor);
model::PDFElement samplePdfElement(std::optional<std::vector<model::PDFPageTick>> pageTicks);
model::DrawingSequence sampleDrawingSequence(int drawings);

// Layers of an image with a level, a row, a start, a trim and a motion other than a reader's fallbacks, so that
// a value lost on the way shows.
struct SampleLayer {
    static model::ComposableElementWrapper element()
    {
        return model::ImageElement(QUuid::createUuid(), QRectF(0, 0, 640, 480));
    }
    static std::shared_ptr<const model::RenderingModel> renderingModel() { return segmentedModel(); }
    static constexpr float audioLevel = 0.75f;
    static constexpr std::int64_t layerIndex = 1;
    static constexpr std::int64_t startTick = 30;
    static constexpr std::int64_t trimTick = 5;
};

using LayerFields = document_test_fixtures::LayerFields<SampleLayer>;

inline model::ComposedElement makeLayer(LayerFields fields)
{
    return document_test_fixtures::makeLayer(std::move(fields));
}

// The dictionary as a keyed archive holds it: written to archive bytes and read back with the layer classes.
Dictionary throughArchive(const Dictionary& dictionary);

// A copy with the key removed, or set to another value.
Dictionary without(Dictionary dictionary, QStringView key);
Dictionary with(Dictionary dictionary, const QString& key, archive::ArchiveObject value);
// A copy with the key removed from the dictionary at `position` of the array under `arrayKey`.
Dictionary withoutInArray(Dictionary dictionary, QStringView arrayKey, std::size_t position, QStringView key);
// The nested dictionary under a key, changed by `change`.
Dictionary changingNested(Dictionary dictionary, QStringView key, const std::function<Dictionary(Dictionary)>& change);

// The case of the dictionary error `run` throws, or none.
template <typename Error> std::optional<Error> errorOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const platform::errors::CodedException<Error>& error) {
        return error.code();
    }
    return std::nullopt;
}

// A dictionary a reader refuses, and the error it refuses it with.
template <typename Error> struct Refusal {
    const char* name;
    Dictionary dictionary;
    Error error;
};

// Each case's dictionary, handed to `read`, is refused with the case's error.
template <typename Error, std::size_t count, typename Read>
void expectRefusals(const Refusal<Error> (&cases)[count], const Read& read)
{
    for (const Refusal<Error>& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(errorOf<Error>([&] { read(entry.dictionary); }), entry.error);
    }
}

} // namespace dictionary_representable::testing
