#pragma once

#include <DictionaryRepresentable/Dictionary.hpp>
#include <DictionaryRepresentable/LayerClipboard.hpp>
#include <DictionaryRepresentable/LayerDictionary.hpp>

#include <Common/ColorConversions.hpp>
#include <Common/Directories.hpp>
#include <Model/DrawingElementWrapper.hpp>
#include <RenderingModel/KeyframeRenderingModel.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace dictionary_representable::testing {

namespace archive = platform::archive;

// A worker that only remembers what it was made for and its person-segmentation switch.
class RecordingWorker : public model::Worker {
public:
    explicit RecordingWorker(model::ComposableElementWrapper::Kind kind)
        : kind(kind)
        , id_(QUuid::createUuid())
    {
    }

    model::ComposableElementWrapper::Kind kind;
    std::optional<bool> personSegmentation;

    QUuid id() const override { return id_; }
    std::vector<QUuid> loadableIds() const override { return {}; }
    void composedLoadables(
        const std::optional<QUuid>&, std::vector<model::ComposedLoadable>&, double, double) const override
    {
    }
    void addLoadables(double, model::LoadableMap&) const override { }
    std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext&) override { return nullptr; }

private:
    QUuid id_;
};

// Like the real camera and video workers, only those two take the person-segmentation switch.
class RecordingDispatch : public codable::ElementKindDispatch {
public:
    std::shared_ptr<model::Worker> makeWorker(const model::ComposableElementWrapper& element) const override
    {
        return std::make_shared<RecordingWorker>(element.kind());
    }

    void setPersonSegmentationEnabled(model::Worker& worker, bool enabled) const override
    {
        auto& recording = dynamic_cast<RecordingWorker&>(worker);
        if (recording.kind == model::ComposableElementWrapper::Kind::cameraElement
            || recording.kind == model::ComposableElementWrapper::Kind::videoElement) {
            recording.personSegmentation = enabled;
        }
    }
};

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

inline QColor rgba(double red, double green, double blue, double alpha)
{
    return common::makeColor(common::RGBA { red, green, blue, alpha });
}

inline std::shared_ptr<const model::RenderingModel> segmentedModel()
{
    return std::make_shared<const rendering_model::SegmentedRenderingModel>(QPointF(0.5, 0.5), false,
        std::vector { rendering_model::SegmentedRenderingModelNode::make(0, { 10, 20 }, 0, { 1, 1 }, 1, {}),
            rendering_model::SegmentedRenderingModelNode::make(60, { 30, 40 }, 0.5, { 2, 2 }, 0.5f, {}) });
}

inline std::shared_ptr<const model::RenderingModel> keyframeModel()
{
    return std::make_shared<const rendering_model::KeyframeRenderingModel>(
        std::vector { rendering_model::Keyframe::make(
                          0, { 0.5, 0.5 }, 0, { 1, 1 }, 1, {}, rendering_model::KeyframeRotationStyle {}, 0, 1),
            rendering_model::Keyframe::make(
                120, { 0.5, 0.5 }, 1.5f, { 1, 1 }, 0.25f, {}, rendering_model::KeyframeRotationStyle {}, 1, 1) });
}

model::TextElement sampleTextElement(std::optional<QColor> fillColor);
model::PDFElement samplePdfElement(std::optional<std::vector<model::PDFPageTick>> pageTicks);
model::DrawingSequence sampleDrawingSequence(int drawings);

// The fields of a layer, with the values most tests leave alone.
struct LayerFields {
    model::ComposableElementWrapper element = model::ImageElement(QUuid::createUuid(), QRectF(0, 0, 640, 480));
    QUuid id = QUuid::createUuid();
    float audioLevel = 0.75f;
    std::optional<common::ChromaFilter> chromaFilter = std::nullopt;
    std::optional<platform::geometry::EdgeInsets> cropInsets = std::nullopt;
    bool isPersonSegmentationEnabled = false;
    std::int64_t layerIndex = 1;
    std::shared_ptr<model::MaskLoadable> maskLoadable = nullptr;
    std::shared_ptr<const model::RenderingModel> renderingModel = segmentedModel();
    std::int64_t startTick = 30;
    std::optional<model::ToolDocument> toolDocument = std::nullopt;
    std::int64_t trimTick = 5;
};

model::ComposedElement makeLayer(LayerFields fields);

// The dictionary as a keyed archive holds it: written to archive bytes and read back with the layer classes.
Dictionary throughArchive(const Dictionary& dictionary);

// A copy with the key removed, or set to another value.
Dictionary without(Dictionary dictionary, QStringView key);
Dictionary with(Dictionary dictionary, const QString& key, archive::ArchiveObject value);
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

} // namespace dictionary_representable::testing
