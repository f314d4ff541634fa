#pragma once

#include <QStringList>

#include <functional>

class QMimeData;
class QWidget;

namespace platform::ui {

// The local files a drag carries, in its order; empty for anything else.
[[nodiscard]] QStringList localFiles(const QMimeData& data);

// Lets the desktop's file manager drop files on `view`: drags that carry local files are accepted, and a drop hands
// its files to `dropped`. Lives as long as the view.
void acceptFileDrops(QWidget& view, std::function<void(const QStringList& files)> dropped);

} // namespace platform::ui
