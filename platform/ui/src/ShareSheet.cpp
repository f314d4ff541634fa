#include "platform/ui/ShareSheet.hpp"

#include <platform/files/FilesError.hpp>
#include <platform/files/StandardFolders.hpp>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <system_error>

namespace platform::ui {

namespace {

QString activityTitle(ShareActivityType activity)
{
    switch (activity) {
    case ShareActivityType::save:
        return ShareSheet::tr("Save…");
    case ShareActivityType::copy:
        return ShareSheet::tr("Copy");
    case ShareActivityType::openWith:
        return ShareSheet::tr("Open with…");
    }
    return {};
}

// A bare name: whatever folders the suggestion names are dropped.
QString fileName(const ShareItem& item)
{
    QString name = QFileInfo(item.suggestedFileName).fileName();
    if (name.isEmpty() && item.path) {
        name = QFileInfo(QString::fromStdString(item.path->string())).fileName();
    }
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ? QStringLiteral("Untitled")
                                                                                       : name;
}

// The item's bytes: the data itself, or the file's contents.
std::optional<QByteArray> contents(const ShareItem& item, QString& error)
{
    if (!item.path) {
        return item.bytes;
    }
    QFile file(QString::fromStdString(item.path->string()));
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

// Written under a temporary name and renamed into place, so a failure leaves whatever was at `target`.
std::optional<QString> writeItem(const ShareItem& item, const QString& target)
{
    QSaveFile output(target);
    if (!output.open(QIODevice::WriteOnly)) {
        return output.errorString();
    }
    if (!item.path) {
        if (output.write(item.bytes) != item.bytes.size()) {
            return output.errorString();
        }
    } else {
        QFile input(QString::fromStdString(item.path->string()));
        if (!input.open(QIODevice::ReadOnly)) {
            output.cancelWriting();
            return input.errorString();
        }
        constexpr qint64 chunk = 1 << 20;
        while (!input.atEnd()) {
            const QByteArray part = input.read(chunk);
            if (part.isEmpty() && input.error() != QFileDevice::NoError) {
                output.cancelWriting();
                return input.errorString();
            }
            if (output.write(part) != part.size()) {
                return output.errorString();
            }
        }
    }
    if (!output.commit()) {
        return output.errorString();
    }
    return std::nullopt;
}

} // namespace

ShareItem ShareItem::file(std::filesystem::path path, QString mimeType)
{
    ShareItem item;
    item.suggestedFileName = QString::fromStdString(path.filename().string());
    item.path = std::move(path);
    item.mimeType = std::move(mimeType);
    return item;
}

ShareItem ShareItem::data(QByteArray bytes, QString mimeType, QString suggestedFileName)
{
    ShareItem item;
    item.bytes = std::move(bytes);
    item.mimeType = std::move(mimeType);
    item.suggestedFileName = std::move(suggestedFileName);
    return item;
}

ShareItem ShareItem::titled(const std::optional<QString>& title) const
{
    // No folders, no control characters, no leading dots that would hide the file.
    QString stem = title.value_or(QString());
    stem.replace(QLatin1Char('/'), QLatin1Char('-'));
    stem.removeIf([](QChar character) { return character.category() == QChar::Other_Control; });
    stem = stem.trimmed();
    while (stem.startsWith(QLatin1Char('.'))) {
        stem.remove(0, 1);
    }
    // Room for the extension within the file system's 255 bytes, cut at whole characters.
    while (stem.toUtf8().size() > 200) {
        stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
    }
    if (stem.isEmpty()) {
        stem = QStringLiteral("Untitled");
    }
    const QString extension = QFileInfo(fileName(*this)).suffix();
    ShareItem item = *this;
    item.suggestedFileName = extension.isEmpty() ? stem : stem + QLatin1Char('.') + extension;
    return item;
}

ShareSheet::ShareSheet(ShareItem item, std::filesystem::path copiesFolder, UrlOpener openUrl)
    : item_(std::move(item))
    , copiesFolder_(std::move(copiesFolder))
    , openUrl_(openUrl ? std::move(openUrl) : UrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); }))
{
    setModalPresentationStyle(PresentationStyle::popover);
    popoverOptions().permittedArrowDirections = static_cast<int>(ArrowDirection::down);
    // Closed by a click outside or Escape: nothing ran.
    QPointer<ShareSheet> self(this);
    popoverOptions().didDismiss = [self] {
        if (self) {
            self->finish(std::nullopt, false, std::nullopt);
        }
    };
}

ShareSheet::~ShareSheet()
{
    delete saveDialog_.data();
}

std::vector<ShareActivityType> ShareSheet::activities(const ShareItem& item)
{
    if (item.isImage()) {
        return { ShareActivityType::save, ShareActivityType::copy, ShareActivityType::openWith };
    }
    return { ShareActivityType::save, ShareActivityType::openWith };
}

std::vector<ShareActivityType> ShareSheet::offeredActivities() const
{
    std::vector<ShareActivityType> offered = activities(item_);
    for (const ShareActivityType activity : applicationActivities_) {
        if (std::ranges::find(offered, activity) == offered.end()) {
            offered.push_back(activity);
        }
    }
    return offered;
}

std::filesystem::path ShareSheet::sharedCopiesFolder()
{
    return std::filesystem::path(files::temporaryFolder().toStdString()) / "Shared";
}

QPushButton* ShareSheet::button(ShareActivityType activity) const
{
    for (const auto& [type, button] : buttons_) {
        if (type == activity) {
            return button;
        }
    }
    return nullptr;
}

void ShareSheet::viewDidLoad()
{
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    for (const ShareActivityType activity : offeredActivities()) {
        auto* button = new QPushButton(activityTitle(activity), view());
        button->setMinimumHeight(36);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, this, [this, activity] { run(activity); });
        buttons_.emplace_back(activity, button);
    }
    const int rows = static_cast<int>(buttons_.size());
    setPreferredContentSize(QSize(220, 24 + rows * 36 + (rows - 1) * 8));
}

void ShareSheet::run(ShareActivityType activity)
{
    if (finished_) {
        return;
    }
    switch (activity) {
    case ShareActivityType::save:
        chooseSaveLocation();
        return;
    case ShareActivityType::copy: {
        const auto error = copyToClipboard();
        finish(activity, !error, error);
        return;
    }
    case ShareActivityType::openWith: {
        const auto error = openCopy();
        finish(activity, !error, error);
        return;
    }
    }
}

void ShareSheet::chooseSaveLocation()
{
    if (saveDialog_) {
        saveDialog_->raise();
        return;
    }
    const auto location = item_.isImage() ? QStandardPaths::PicturesLocation : QStandardPaths::MoviesLocation;
    QString folder = QStandardPaths::writableLocation(location);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    auto* dialog = new QFileDialog(view()->window(), tr("Save"), QDir(folder).filePath(fileName(item_)));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    saveDialog_ = dialog;
    QObject::connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& target) {
        const auto error = save(target);
        finish(ShareActivityType::save, !error, error);
    });
    dialog->open();
}

std::optional<QString> ShareSheet::save(const QString& target) const
{
    if (const auto error = writeItem(item_, target)) {
        return tr("“%1” could not be saved: %2").arg(QFileInfo(target).fileName(), *error);
    }
    return std::nullopt;
}

std::optional<QString> ShareSheet::copyToClipboard() const
{
    QString error;
    const auto bytes = contents(item_, error);
    if (!bytes) {
        return tr("The picture could not be copied: %1").arg(error);
    }
    auto mime = std::make_unique<QMimeData>();
    mime->setData(item_.mimeType, *bytes);
    // Applications that paste only decoded pictures get one too (a GIF's first frame).
    if (const QImage image = QImage::fromData(*bytes); !image.isNull()) {
        mime->setImageData(image);
    }
    QApplication::clipboard()->setMimeData(mime.release());
    return std::nullopt;
}

std::optional<QString> ShareSheet::openCopy() const
{
    // A fresh folder per share keeps the copy's own name without colliding with earlier ones.
    const std::filesystem::path folder
        = copiesFolder_ / QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    std::error_code created;
    std::filesystem::create_directories(folder, created);
    const QString target = QString::fromStdString((folder / fileName(item_).toStdString()).string());
    if (created) {
        return tr("“%1” could not be copied: %2").arg(fileName(item_), QString::fromStdString(created.message()));
    }
    if (const auto error = writeItem(item_, target)) {
        return tr("“%1” could not be copied: %2").arg(fileName(item_), *error);
    }
    if (!openUrl_(QUrl::fromLocalFile(target))) {
        return tr("No application could open “%1”.").arg(fileName(item_));
    }
    return std::nullopt;
}

void ShareSheet::finish(std::optional<ShareActivityType> activity, bool completed, std::optional<QString> error)
{
    if (finished_) {
        return;
    }
    finished_ = true;
    if (saveDialog_) {
        saveDialog_->close();
    }
    auto completion = std::move(completion_);
    const auto report = [completion, activity, completed, error] {
        if (completion) {
            completion(activity, completed, error);
        }
    };
    if (presentingViewController() == nullptr) {
        report();
        return;
    }
    dismiss(true, report);
}

} // namespace platform::ui
