#include <Model/ComposableElementWrapper.hpp>

namespace model {

ComposableElementWrapper::ComposableElementWrapper(CameraElement element)
    : payload_(std::move(element))
{
}

ComposableElementWrapper::ComposableElementWrapper(Composition element)
    : payload_(std::move(element))
{
}

ComposableElementWrapper::ComposableElementWrapper(DrawingSequence element)
    : payload_(std::move(element))
{
}

ComposableElementWrapper::ComposableElementWrapper(ImageElement element)
    : payload_(std::move(element))
{
}

ComposableElementWrapper::ComposableElementWrapper(PDFElement element)
    : payload_(std::move(element))
{
}

ComposableElementWrapper::ComposableElementWrapper(TextElement element)
    : payload_(std::move(element))
{
}

ComposableElementWrapper::ComposableElementWrapper(VideoElement element)
    : payload_(std::move(element))
{
}

ComposableElementType ComposableElementWrapper::elementType() const
{
    return std::visit([](const auto& element) { return element.elementType(); }, payload_);
}

QUuid ComposableElementWrapper::id() const
{
    return std::visit([](const auto& element) { return element.id(); }, payload_);
}

const std::shared_ptr<PersistentStoreId>& ComposableElementWrapper::persistentStoreId() const
{
    return std::visit(
        [](const auto& element) -> const std::shared_ptr<PersistentStoreId>& { return element.persistentStoreId(); },
        payload_);
}

bool operator==(const ComposableElementWrapper& a, const ComposableElementWrapper& b)
{
    return a.payload_ == b.payload_;
}

void ComposableElementWrapper::hash(platform::hashing::Hasher& hasher) const
{
    hasher.combine(static_cast<std::int64_t>(kind()));
    std::visit([&hasher](const auto& element) { element.hash(hasher); }, payload_);
}

} // namespace model
