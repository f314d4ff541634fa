#include <Model/DrawingElementWrapper.hpp>

namespace model {

bool operator==(const DrawingElementWrapper& a, const DrawingElementWrapper& b)
{
    return a.payload_ == b.payload_;
}

void DrawingElementWrapper::hash(platform::hashing::Hasher& hasher) const
{
    hasher.combine(static_cast<std::int64_t>(kind()));
    std::visit([&hasher](const auto& payload) { payload.hash(hasher); }, payload_);
}

} // namespace model
