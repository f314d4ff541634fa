#include <platform/ui/Pasteboard.hpp>

#include "ClipboardWatcher.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPointer>

namespace platform::ui {

namespace {

// A read of another program's data, open while its transfer is.
class ForeignRead final : public PasteboardRead {
public:
    explicit ForeignRead(std::unique_ptr<X11ClipboardTransfer> transfer)
        : transfer_(std::move(transfer))
    {
    }

private:
    std::unique_ptr<X11ClipboardTransfer> transfer_;
};

// The type to ask another program for its picture: PNG, then JPEG, then any other picture type Qt reads.
QString pictureTarget(const QStringList& offered)
{
    for (const char* preferred : { Pasteboard::pngType, Pasteboard::jpegType }) {
        if (offered.contains(QString::fromLatin1(preferred))) {
            return QString::fromLatin1(preferred);
        }
    }
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    for (const QByteArray& format : readable) {
        const QString type = QStringLiteral("image/") + QString::fromLatin1(format).toLower();
        if (offered.contains(type)) {
            return type;
        }
    }
    return {};
}

// What another program sent under `type`, as a read gives it.
MemoryPasteboard foreignItem(const QString& type, const std::optional<X11Property>& answer)
{
    MemoryPasteboard item;
    if (!answer) {
        return item;
    }
    if (type == QString::fromLatin1(Pasteboard::imageType)) {
        const QImage image = QImage::fromData(answer->bytes);
        if (!image.isNull()) {
            item.setImage(image);
        }
    } else {
        item.setData(type, answer->bytes);
    }
    return item;
}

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
        const QMimeData* mime = ownMimeData();
        if (mime == nullptr || !mime->hasFormat(type)) {
            return std::nullopt;
        }
        return mime->data(type);
    }

    QImage image() const override
    {
        const QMimeData* mime = ownMimeData();
        return mime != nullptr && mime->hasImage() ? qvariant_cast<QImage>(mime->imageData()) : QImage();
    }

    std::unique_ptr<PasteboardRead> read(const QStringList& types, const ReadCompletion& done) const override
    {
        const ClipboardWatcher* kept = watcher();
        X11Clipboard* x11 = kept != nullptr ? kept->x11() : nullptr;
        if (x11 == nullptr || x11->owner() != X11Clipboard::Owner::anotherProgram) {
            return Pasteboard::read(types, done);
        }
        const QStringList offered = kept->types();
        for (const QString& type : types) {
            if (!offered.contains(type)) {
                continue;
            }
            const QString target = type == QString::fromLatin1(imageType) ? pictureTarget(offered) : type;
            if (target.isEmpty()) {
                break;
            }
            return std::make_unique<ForeignRead>(x11->read(target.toLatin1(),
                [type, done](std::optional<X11Property> answer) { done(foreignItem(type, answer)); }));
        }
        done(MemoryPasteboard());
        return nullptr;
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
    // What this program put on the clipboard; none while another program holds it. Qt's stand-in for another
    // program's data asks that program, and waits for its answer, at every question.
    static const QMimeData* ownMimeData()
    {
        QClipboard* board = clipboard();
        const QMimeData* mime = board != nullptr ? board->mimeData(QClipboard::Clipboard) : nullptr;
        return mime != nullptr && !mime->inherits("QInternalMimeData") ? mime : nullptr;
    }

    // Owned by the clipboard it watches.
    mutable QPointer<ClipboardWatcher> watcher_;
};

} // namespace

std::unique_ptr<PasteboardRead> Pasteboard::read(const QStringList& types, const ReadCompletion& done) const
{
    done(itemOf(types));
    return nullptr;
}

MemoryPasteboard Pasteboard::itemOf(const QStringList& types) const
{
    MemoryPasteboard item;
    const QStringList held = this->types();
    for (const QString& type : types) {
        if (!held.contains(type)) {
            continue;
        }
        if (type == QString::fromLatin1(imageType)) {
            const QImage picture = image();
            if (!picture.isNull()) {
                item.setImage(picture);
            }
        } else if (const std::optional<QByteArray> bytes = data(type)) {
            item.setData(type, *bytes);
        }
        break;
    }
    return item;
}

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
