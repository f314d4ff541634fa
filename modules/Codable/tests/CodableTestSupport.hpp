#pragma once

#include <Codable/CloudKitElementDocumentError.hpp>
#include <Codable/CodableError.hpp>
#include <Codable/ElementKindDispatch.hpp>
#include <Codable/JsonCodingError.hpp>
#include <Codable/JsonDecoder.hpp>
#include <Codable/JsonEncoder.hpp>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace codable::testing {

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

// Makes recording workers; like the real camera and video workers, only those two take the switch.
class RecordingDispatch : public ElementKindDispatch {
public:
    std::shared_ptr<model::Worker> makeWorker(const model::ComposableElementWrapper& element) const override
    {
        ++madeCount;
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

    mutable int madeCount = 0;
};

inline const RecordingDispatch& sharedDispatch()
{
    static const RecordingDispatch dispatch;
    return dispatch;
}

template <typename T> T decode(const QByteArray& json, const ElementKindDispatch& dispatch = sharedDispatch())
{
    return JsonDecoder(dispatch).decode<T>(json);
}

template <typename T> T decode(const char* json)
{
    return decode<T>(QByteArray(json));
}

template <typename T> QByteArray encode(const T& value, UserInfo userInfo = {})
{
    JsonEncoder encoder;
    encoder.userInfo = std::move(userInfo);
    return encoder.encode(value);
}

template <typename T> QJsonObject encodeObject(const T& value, UserInfo userInfo = {})
{
    return QJsonDocument::fromJson(encode(value, std::move(userInfo))).object();
}

template <typename T> T roundTrip(const T& value, UserInfo userInfo = {})
{
    return decode<T>(encode(value, std::move(userInfo)));
}

// Any of the three error kinds the JSON form raises, with the key path it names.
using AnyError = std::variant<JsonCodingError, CodableError, CloudKitElementDocumentError>;

struct Failure {
    AnyError error;
    std::string path;
};

// The failure of `run`, or none when it succeeds.
inline std::optional<Failure> failureOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const JsonCodingException& error) {
        return Failure { error.code(), error.detail() };
    } catch (const CodableException& error) {
        return Failure { error.code(), error.detail() };
    } catch (const CloudKitElementDocumentException& error) {
        return Failure { error.code(), error.detail() };
    }
    return std::nullopt;
}

template <typename T> std::optional<Failure> decodingFailure(const QByteArray& json)
{
    return failureOf([&] { static_cast<void>(decode<T>(json)); });
}

inline std::string describeError(const AnyError& error)
{
    return std::visit([](auto code) { return describe(code); }, error);
}

} // namespace codable::testing

#include <Common/ColorConversions.hpp>

#include <QFile>

namespace codable::testing {

inline QUuid uuid(const char* text)
{
    return QUuid::fromString(QLatin1String(text));
}

inline QColor rgba(double red, double green, double blue, double alpha)
{
    return common::makeColor(common::RGBA { red, green, blue, alpha });
}

inline std::shared_ptr<const model::RenderingModel> segmentedModel(
    QPointF anchor, bool mirrored, std::vector<rendering_model::SegmentedNodePointer> nodes)
{
    return std::make_shared<const rendering_model::SegmentedRenderingModel>(anchor, mirrored, std::move(nodes));
}

inline rendering_model::SegmentedNodePointer node(std::int64_t tick, QPointF location, double rotation = 0,
    QPointF scale = { 1, 1 }, float opacity = 1, std::optional<platform::geometry::Path> path = {})
{
    return rendering_model::SegmentedRenderingModelNode::make(
        tick, location, rotation, scale, opacity, std::move(path));
}

inline std::shared_ptr<const model::RenderingModel> keyframeModel(
    std::vector<rendering_model::KeyframePointer> keyframes)
{
    return std::make_shared<const rendering_model::KeyframeRenderingModel>(std::move(keyframes));
}

// The fields of a layer, with the values most tests leave alone.
struct LayerFields {
    model::ComposableElementWrapper element = model::CameraElement(QUuid::createUuid());
    QUuid id = QUuid::createUuid();
    float audioLevel = 1;
    std::optional<common::ChromaFilter> chromaFilter = std::nullopt;
    std::optional<platform::geometry::EdgeInsets> cropInsets = std::nullopt;
    bool isPersonSegmentationEnabled = false;
    std::int64_t layerIndex = 0;
    std::shared_ptr<model::MaskLoadable> maskLoadable = nullptr;
    std::shared_ptr<const model::RenderingModel> renderingModel = segmentedModel({ 0, 0 }, false, {});
    std::int64_t startTick = 0;
    std::optional<model::ToolDocument> toolDocument = std::nullopt;
    std::int64_t trimTick = 0;
};

inline model::ComposedElement makeLayer(LayerFields fields)
{
    return model::ComposedElement(fields.audioLevel, std::move(fields.chromaFilter), fields.cropInsets,
        std::move(fields.element), fields.id, fields.isPersonSegmentationEnabled, fields.layerIndex,
        std::move(fields.maskLoadable), nullptr, std::move(fields.renderingModel), fields.startTick,
        std::move(fields.toolDocument), fields.trimTick, nullptr);
}

inline QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(CODABLE_FIXTURES_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << name;
        return {};
    }
    return file.readAll();
}

// The fixture's text as the encoder lays it out: the same values, keys sorted, indented.
inline QByteArray sortedFixture(const char* name)
{
    return QJsonDocument::fromJson(fixture(name)).toJson(QJsonDocument::Indented);
}

} // namespace codable::testing

namespace codable::testing {

// Reading `json` as a T fails with the expected error at the expected key path.
template <typename T> void expectDecodingFailure(const QByteArray& json, const Failure& expected)
{
    const std::optional<Failure> failure = decodingFailure<T>(json);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(describeError(failure->error), describeError(expected.error));
    EXPECT_EQ(failure->path, expected.path);
}

} // namespace codable::testing
