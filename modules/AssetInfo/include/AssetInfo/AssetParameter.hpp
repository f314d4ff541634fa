#pragma once

#include <AssetInfo/AssetObject.hpp>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>

#include <any>
#include <memory>
#include <variant>

class QPdfDocument;

namespace asset_info {

// A prop's contents: in memory or in a file.
class PropData {
public:
    enum class Kind { data, url };

    static PropData data(QByteArray bytes) { return PropData(std::move(bytes)); }
    static PropData url(QUrl url) { return PropData(std::move(url)); }

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(payload_.index()); }
    // Null for the other case.
    [[nodiscard]] const QByteArray* bytes() const { return std::get_if<QByteArray>(&payload_); }
    [[nodiscard]] const QUrl* fileURL() const { return std::get_if<QUrl>(&payload_); }

    // Same case and equal bytes or equal URLs.
    friend bool operator==(const PropData&, const PropData&) = default;

private:
    explicit PropData(std::variant<QByteArray, QUrl> payload)
        : payload_(std::move(payload))
    {
    }
    std::variant<QByteArray, QUrl> payload_;
};

using AssetObjectPointer = std::shared_ptr<const AssetObject>;
using ImagePointer = std::shared_ptr<const QImage>;
using PdfDocumentPointer = std::shared_ptr<QPdfDocument>;

// The keys under which parameters are looked up, one per kind, each equal to the kind's name.
namespace AssetParameterKey {
[[nodiscard]] const QString& fnCanvasClip();
[[nodiscard]] const QString& avAsset();
[[nodiscard]] const QString& image();
[[nodiscard]] const QString& pdfDocument();
[[nodiscard]] const QString& phAsset();
[[nodiscard]] const QString& propData();
[[nodiscard]] const QString& propId();
[[nodiscard]] const QString& url();
} // namespace AssetParameterKey

// One object describing an asset. Object payloads are shared references and compare by the object's own
// equality (images and PDF documents by identity); texts by content, URLs by URL equality.
class AssetParameter {
public:
    enum class Kind { fnCanvasClip, avAsset, image, pdfDocument, phAsset, propData, propId, url };

    static AssetParameter fnCanvasClip(AssetObjectPointer clip) { return { Kind::fnCanvasClip, std::move(clip) }; }
    static AssetParameter avAsset(AssetObjectPointer asset) { return { Kind::avAsset, std::move(asset) }; }
    static AssetParameter image(ImagePointer image) { return { Kind::image, std::move(image) }; }
    static AssetParameter pdfDocument(PdfDocumentPointer document)
    {
        return { Kind::pdfDocument, std::move(document) };
    }
    static AssetParameter phAsset(AssetObjectPointer asset) { return { Kind::phAsset, std::move(asset) }; }
    static AssetParameter propData(PropData data) { return { Kind::propData, std::move(data) }; }
    static AssetParameter propId(QString id) { return { Kind::propId, std::move(id) }; }
    static AssetParameter url(QUrl url) { return { Kind::url, std::move(url) }; }

    [[nodiscard]] Kind kind() const { return kind_; }
    // The key of the parameter's kind (AssetParameterKey).
    [[nodiscard]] const QString& key() const;
    // The payload as its own type: AssetObjectPointer, ImagePointer, PdfDocumentPointer, PropData, QString, QUrl.
    [[nodiscard]] std::any payload() const;
    // Null when the payload is of another type.
    template <typename T> [[nodiscard]] const T* payloadIf() const { return std::get_if<T>(&payload_); }

    friend bool operator==(const AssetParameter& a, const AssetParameter& b);

private:
    using Payload = std::variant<AssetObjectPointer, ImagePointer, PdfDocumentPointer, PropData, QString, QUrl>;
    AssetParameter(Kind kind, Payload payload)
        : kind_(kind)
        , payload_(std::move(payload))
    {
    }

    Kind kind_;
    Payload payload_;
};

} // namespace asset_info
