#include <platform/ui/Pasteboard.hpp>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform::ui {

namespace {

class SystemPasteboard final : public Pasteboard {
public:
    bool isAvailable() const override { return clipboard() != nullptr; }

    QStringList types() const override
    {
        const QMimeData* mime = mimeData();
        if (mime == nullptr) {
            return {};
        }
        QStringList formats = mime->formats();
        if (mime->hasImage() && !formats.contains(QString::fromLatin1(imageType))) {
            formats.append(QString::fromLatin1(imageType));
        }
        return formats;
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
        }
    }

    void setImage(const QImage& image) override
    {
        if (QClipboard* board = clipboard()) {
            board->setImage(image);
        }
    }

    void clear() override
    {
        if (QClipboard* board = clipboard()) {
            board->clear();
        }
    }

private:
    static QClipboard* clipboard()
    {
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr ? QGuiApplication::clipboard()
                                                                                       : nullptr;
    }
    static const QMimeData* mimeData()
    {
        QClipboard* board = clipboard();
        return board != nullptr ? board->mimeData(QClipboard::Clipboard) : nullptr;
    }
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
