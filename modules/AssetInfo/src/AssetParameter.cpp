#include <AssetInfo/AssetParameter.hpp>

#include <array>

namespace asset_info {

using namespace Qt::StringLiterals;

namespace AssetParameterKey {

const QString& fnCanvasClip()
{
    static const QString key = u"fnCanvasClip"_s;
    return key;
}

const QString& avAsset()
{
    static const QString key = u"avAsset"_s;
    return key;
}

const QString& image()
{
    static const QString key = u"image"_s;
    return key;
}

const QString& pdfDocument()
{
    static const QString key = u"pdfDocument"_s;
    return key;
}

const QString& phAsset()
{
    static const QString key = u"phAsset"_s;
    return key;
}

const QString& propData()
{
    static const QString key = u"propData"_s;
    return key;
}

const QString& propId()
{
    static const QString key = u"propId"_s;
    return key;
}

const QString& url()
{
    static const QString key = u"url"_s;
    return key;
}

} // namespace AssetParameterKey

const QString& AssetParameter::key() const
{
    switch (kind_) {
    case Kind::fnCanvasClip:
        return AssetParameterKey::fnCanvasClip();
    case Kind::avAsset:
        return AssetParameterKey::avAsset();
    case Kind::image:
        return AssetParameterKey::image();
    case Kind::pdfDocument:
        return AssetParameterKey::pdfDocument();
    case Kind::phAsset:
        return AssetParameterKey::phAsset();
    case Kind::propData:
        return AssetParameterKey::propData();
    case Kind::propId:
        return AssetParameterKey::propId();
    case Kind::url:
        break;
    }
    return AssetParameterKey::url();
}

std::any AssetParameter::payload() const
{
    return std::visit([](const auto& value) { return std::any(value); }, payload_);
}

bool operator==(const AssetParameter& a, const AssetParameter& b)
{
    if (a.kind_ != b.kind_) {
        return false;
    }
    if (const auto* object = a.payloadIf<AssetObjectPointer>()) {
        const AssetObjectPointer& other = *b.payloadIf<AssetObjectPointer>();
        if (!*object || !other) {
            return *object == other;
        }
        return (*object)->isEqual(*other);
    }
    return a.payload_ == b.payload_;
}

} // namespace asset_info
