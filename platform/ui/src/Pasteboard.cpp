#include <platform/ui/Pasteboard.hpp>

#include "ClipboardWatcher.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

namespace platform::ui {

namespace {

class SystemPasteboard final : public Pasteboard {
public:
    bool isAvailable() const override { return clipboard() != nullptr; }

    // What the clipboard offered at its last change: asking the owner here would wait on another program.
    QStringList types() const override
    {
        const ClipboardWatcher* kept = watcher();
        return kept != nullptr ? kept->types() : QStringList();
    }

    std::optional<QByteArray> data(const QString& type) const override
    {
        const QMimeData* mime = mimeData();
        if (mime == nullptr || !mime->hasFormat(type)) {
            return std::nullopt;
        }
        return mime->data(type);
    }

    QImage image() const override
    {
        const QMimeData* mime = mimeData();
        return mime != nullptr && mime->hasImage() ? qvariant_cast<QImage>(mime->imageData()) : QImage();
    }

    void setData(const QString& type, const QByteArray& data) override
    {
        if (QClipboard* board = clipboard()) {
            auto* mime = new QMimeData;
            mime->setData(type, data);
            board->setMimeData(mime);
            refreshTypes();
        }
    }

    void setImage(const QImage& image) override
    {
        if (QClipboard* board = clipboard()) {
            board->setImage(image);
            refreshTypes();
        }
    }

    void clear() override
    {
        if (QClipboard* board = clipboard()) {
            board->clear();
            refreshTypes();
        }
    }

private:
    static QClipboard* clipboard()
    {
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr ? QGuiApplication::clipboard()
                                                                                       : nullptr;
    }
    // The watcher lives with the application's clipboard; a later application gets one of its own.
    ClipboardWatcher* watcher() const
    {
        QClipboard* board = clipboard();
        if (board == nullptr) {
            return nullptr;
        }
        if (watcher_.isNull()) {
            watcher_ = new ClipboardWatcher(*board);
        }
        return watcher_.data();
    }
    void refreshTypes()
    {
        if (ClipboardWatcher* kept = watcher()) {
            kept->refresh();
        }
    }
    static const QMimeData* mimeData()
    {
        QClipboard* board = clipboard();
        return board != nullptr ? board->mimeData(QClipboard::Clipboard) : nullptr;
    }

    // Owned by the clipboard it watches.
    mutable QPointer<ClipboardWatcher> watcher_;
};

} // namespace

Pasteboard& systemPasteboard()
{
    static SystemPasteboard pasteboard;
    return pasteboard;
}

QStringList MemoryPasteboard::types() const
{
    QStringList types;
    for (const auto& [type, bytes] : data_) {
        types.append(type);
    }
    if (hasImage_) {
        types.append(QString::fromLatin1(imageType));
    }
    return types;
}

std::optional<QByteArray> MemoryPasteboard::data(const QString& type) const
{
    const auto found = data_.find(type);
    return found == data_.end() ? std::nullopt : std::optional(found->second);
}

void MemoryPasteboard::setData(const QString& type, const QByteArray& data)
{
    clear();
    data_[type] = data;
}

void MemoryPasteboard::setImage(const QImage& image)
{
    clear();
    image_ = image;
    hasImage_ = true;
}

void MemoryPasteboard::addData(const QString& type, const QByteArray& data)
{
    data_[type] = data;
}

void MemoryPasteboard::clear()
{
    data_.clear();
    image_ = QImage();
    hasImage_ = false;
}

} // namespace platform::ui
