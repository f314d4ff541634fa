#pragma once

#include <Codable/CloudKitElementDocumentError.hpp>
#include <Codable/CodableError.hpp>
#include <Codable/ElementKindDispatch.hpp>
#include <Codable/JsonCodingError.hpp>
#include <Codable/JsonDecoder.hpp>
#include <Codable/JsonEncoder.hpp>

#include <DocumentTestFixtures/LayerFixtures.hpp>
#include <DocumentTestFixtures/RecordingDispatch.hpp>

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

using document_test_fixtures::keyframeModel;
using document_test_fixtures::node;
using document_test_fixtures::RecordingDispatch;
using document_test_fixtures::RecordingWorker;
using document_test_fixtures::rgba;
using document_test_fixtures::segmentedModel;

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

#include <QFile>

namespace codable::testing {

inline QUuid uuid(const char* text)
{
    return QUuid::fromString(QLatin1String(text));
}

// Layers of a camera that stays put at the origin, from tick zero, untrimmed, at full level.
struct PlainLayer {
    static model::ComposableElementWrapper element() { return model::CameraElement(QUuid::createUuid()); }
    static std::shared_ptr<const model::RenderingModel> renderingModel() { return segmentedModel({ 0, 0 }, false, {}); }
    static constexpr float audioLevel = 1;
    static constexpr std::int64_t layerIndex = 0;
    static constexpr std::int64_t startTick = 0;
    static constexpr std::int64_t trimTick = 0;
};

using LayerFields = document_test_fixtures::LayerFields<PlainLayer>;

inline model::ComposedElement makeLayer(LayerFields fields)
{
    return document_test_fixtures::makeLayer(std::move(fields));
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
