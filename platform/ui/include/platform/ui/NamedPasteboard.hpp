#pragma once

#include <platform/ui/Pasteboard.hpp>

#include <QString>

#include <memory>

namespace platform::ui {

// Pasteboards of this process by name, apart from the desktop's clipboard, so that copying text elsewhere keeps
// what was copied here. Each holds one item; it lives until it is removed or the process ends.

// The pasteboard of that name; with `create` made when missing, otherwise null until something made it.
[[nodiscard]] std::shared_ptr<Pasteboard> namedPasteboard(const QString& name, bool create);
// Discards the pasteboard of that name; holders of it keep their copy, unreachable by name.
void removeNamedPasteboard(const QString& name);

} // namespace platform::ui
