#include <AssetInfo/AssetInfo.hpp>

namespace asset_info {

void hash(platform::hashing::Hasher& hasher, AssetType value)
{
    hasher.combine(static_cast<std::int64_t>(value));
}

std::map<QString, std::any> AssetInfo::parameterDictionary() const
{
    std::map<QString, std::any> dictionary;
    for (const AssetParameter& parameter : parameters) {
        dictionary.try_emplace(parameter.key(), parameter.payload());
    }
    return dictionary;
}

} // namespace asset_info
