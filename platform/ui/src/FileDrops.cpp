#include <platform/ui/FileDrops.hpp>

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace platform::ui {
namespace {

class FileDropFilter final : public QObject {
public:
    FileDropFilter(QWidget& view, std::function<void(const QStringList&)> dropped)
        : QObject(&view)
        , dropped_(std::move(dropped))
    {
        view.setAcceptDrops(true);
        view.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent()) {
            return false;
        }
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (drag->mimeData() != nullptr && !localFiles(*drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
            return false;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = drop->mimeData() != nullptr ? localFiles(*drop->mimeData()) : QStringList();
            if (files.isEmpty()) {
                return false;
            }
            drop->acceptProposedAction();
            dropped_(files);
            return true;
        }
        default:
            return false;
        }
    }

private:
    std::function<void(const QStringList&)> dropped_;
};

} // namespace

QStringList localFiles(const QMimeData& data)
{
    QStringList files;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) {
            files.append(url.toLocalFile());
        }
    }
    return files;
}

void acceptFileDrops(QWidget& view, std::function<void(const QStringList& files)> dropped)
{
    new FileDropFilter(view, std::move(dropped));
}

} // namespace platform::ui
