#include <LegacyMigration/NullWorker.hpp>

namespace legacy_migration {

void NullWorker::composedLoadables(
    const std::optional<QUuid>&, std::vector<model::ComposedLoadable>&, double, double) const
{
}

void NullWorker::addLoadables(double, model::LoadableMap&) const { }

std::shared_ptr<metal_globals::MetalRenderer> NullWorker::render(const model::RenderContext&)
{
    return nullptr;
}

} // namespace legacy_migration
