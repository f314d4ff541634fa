#include <Common/ImageRequestIDWrapper.hpp>

#include <QByteArray>

namespace common {

void ImageRequestIDWrapper::hash(platform::hashing::Hasher& hasher) const
{
    const QByteArray bytes = uuid_.toRfc4122();
    hasher.combineBytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::size_t ImageRequestIDWrapperHash::operator()(const ImageRequestIDWrapperPtr& handle) const
{
    return handle ? static_cast<std::size_t>(platform::hashing::hashOf(*handle)) : 0;
}

bool ImageRequestIDWrapperEqual::operator()(const ImageRequestIDWrapperPtr& a, const ImageRequestIDWrapperPtr& b) const
{
    if (!a || !b) {
        return a == b;
    }
    return *a == *b;
}

} // namespace common
