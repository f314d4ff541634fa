#include "ClipboardWatcher.hpp"

#include <platform/ui/Pasteboard.hpp>

#include <QImageReader>
#include <QMimeData>

#include <algorithm>
#include <utility>

namespace platform::ui {

namespace {

// What this program's own clipboard data offers, a picture it holds as such under the picture type.
QStringList localTypes(const QMimeData* mime)
{
    if (mime == nullptr) {
        return {};
    }
    QStringList types = mime->formats();
    const QString image = QString::fromLatin1(Pasteboard::imageType);
    if (mime->hasImage() && !types.contains(image)) {
        types.append(image);
    }
    return types;
}

// What another program offers, under the picture type as well when one of its types is "image/" and a format Qt
// reads (what QMimeData::hasImage says of another program's data).
QStringList foreignTypes(QStringList types)
{
    const QString image = QString::fromLatin1(Pasteboard::imageType);
    if (types.contains(image)) {
        return types;
    }
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    const bool hasPicture = std::any_of(readable.begin(), readable.end(), [&types](const QByteArray& format) {
        return types.contains(QStringLiteral("image/") + QString::fromLatin1(format).toLower());
    });
    if (hasPicture) {
        types.append(image);
    }
    return types;
}

} // namespace

ClipboardWatcher::ClipboardWatcher(QClipboard& clipboard)
    : QObject(&clipboard)
    , clipboard_(clipboard)
    , x11_(X11Clipboard::create([this](const QStringList& offered) { types_ = foreignTypes(offered); }))
{
    connect(&clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard) {
            refresh();
        }
    });
    refresh();
}

void ClipboardWatcher::refresh()
{
    if (x11_) {
        switch (x11_->owner()) {
        case X11Clipboard::Owner::none:
            x11_->abandon();
            types_.clear();
            return;
        case X11Clipboard::Owner::anotherProgram:
            // Nothing to paste until the owner answers.
            types_.clear();
            x11_->ask();
            return;
        case X11Clipboard::Owner::thisProgram:
            x11_->abandon();
            break;
        }
    }
    types_ = localTypes(clipboard_.mimeData(QClipboard::Clipboard));
}

} // namespace platform::ui
