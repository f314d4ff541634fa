#include "platform/objectstore/ValueTransformer.hpp"

namespace platform::objectstore {

void ValueTransformerRegistry::setTransformer(std::string name, ValueTransformer transformer)
{
    transformers_.insert_or_assign(std::move(name), std::move(transformer));
}

const ValueTransformer* ValueTransformerRegistry::transformer(std::string_view name) const
{
    const auto found = transformers_.find(name);
    return found != transformers_.end() ? &found->second : nullptr;
}

} // namespace platform::objectstore
