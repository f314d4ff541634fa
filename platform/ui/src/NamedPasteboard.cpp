#include <platform/ui/NamedPasteboard.hpp>

#include <map>
#include <mutex>

namespace platform::ui {

namespace {

struct NamedPasteboards {
    std::mutex mutex;
    std::map<QString, std::shared_ptr<Pasteboard>> boards;
};

NamedPasteboards& registry()
{
    static NamedPasteboards shared;
    return shared;
}

} // namespace

std::shared_ptr<Pasteboard> namedPasteboard(const QString& name, bool create)
{
    auto& named = registry();
    const std::lock_guard lock(named.mutex);
    const auto found = named.boards.find(name);
    if (found != named.boards.end()) {
        return found->second;
    }
    if (!create) {
        return nullptr;
    }
    auto board = std::make_shared<MemoryPasteboard>();
    named.boards.emplace(name, board);
    return board;
}

void removeNamedPasteboard(const QString& name)
{
    auto& named = registry();
    const std::lock_guard lock(named.mutex);
    named.boards.erase(name);
}

} // namespace platform::ui
