#include "Record/PreviewImageManager.hpp"

#include "PreviewAlerts.hpp"
#include "PreviewToolbarButton.hpp"

#include <Common/ImageUtilitiesHEIC.hpp>

#include <QBuffer>
#include <QPainter>

#include <cmath>
#include <cstdio>

namespace record {

using platform::async::Promise;
using platform::reactive::Observable;
using platform::reactive::Unit;

std::string describe(PreviewImageError error)
{
    switch (error) {
    case PreviewImageError::nilSelf:
        return "PreviewImageError.nilSelf";
    }
    return "PreviewImageError";
}

namespace {

QString mimeType(model::ImageFormat format)
{
    switch (format) {
    case model::ImageFormat::heic:
        return QStringLiteral("image/heic");
    case model::ImageFormat::jpeg:
        return QStringLiteral("image/jpeg");
    case model::ImageFormat::png:
        return QStringLiteral("image/png");
    }
    return QStringLiteral("application/octet-stream");
}

QString fileExtension(model::ImageFormat format)
{
    switch (format) {
    case model::ImageFormat::heic:
        return QStringLiteral("heic");
    case model::ImageFormat::jpeg:
        return QStringLiteral("jpg");
    case model::ImageFormat::png:
        return QStringLiteral("png");
    }
    return QStringLiteral("bin");
}

std::optional<QByteArray> written(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality) || bytes.isEmpty()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::shared_ptr<PreviewImageManager> PreviewImageManager::make(
    QImage image, model::ImageFormat format, double quality, ImageSettingsPanelFactory makeSettingsPanel)
{
    std::shared_ptr<PreviewImageManager> manager(
        new PreviewImageManager(std::move(image), format, quality, std::move(makeSettingsPanel)));
    manager->bind();
    return manager;
}

PreviewImageManager::PreviewImageManager(
    QImage image, model::ImageFormat format, double quality, ImageSettingsPanelFactory makeSettingsPanel)
    : image_(std::move(image))
    , canvasViewController_(
          std::make_shared<PreviewImageCanvasViewController>(image_, format != model::ImageFormat::jpeg))
    , toolbarViewController_(std::make_shared<PreviewImageToolbarViewController>())
    , welcomeViewTransitioningDelegate_(std::make_shared<WelcomeViewTransitioningDelegate>())
    , format_(format)
    , quality_(quality)
    , makeSettingsPanel_(std::move(makeSettingsPanel))
{
}

void PreviewImageManager::bind()
{
    const std::weak_ptr<PreviewImageManager> weak = weak_from_this();
    doneObservable_ = toolbarViewController_->doneButtonObservable()
                          .flatMap([weak](Unit) {
                              const auto self = weak.lock();
                              return self ? self->doneConfirmation() : Observable<bool>::empty();
                          })
                          .filter([](bool confirmed) { return confirmed; })
                          .map([weak](bool) {
                              const auto self = weak.lock();
                              return self ? ImageSettings { self->format_, self->quality_ }
                                          : ImageSettings { model::ImageFormat::png, 0.8 };
                          })
                          .share();
    toolbarViewController_->activityButtonObservable()
        .subscribe([weak](Unit) {
            if (const auto self = weak.lock()) {
                self->shareImage();
            }
        })
        .disposed(disposeBag_);
    toolbarViewController_->settingsButtonObservable()
        .subscribe([weak](Unit) {
            if (const auto self = weak.lock()) {
                self->showImageSettings();
            }
        })
        .disposed(disposeBag_);
}

Observable<bool> PreviewImageManager::doneConfirmation()
{
    const std::weak_ptr<PreviewImageManager> weak = weak_from_this();
    return Observable<bool>::create([weak](platform::reactive::Observer<bool> observer) {
        const auto self = weak.lock();
        if (!self) {
            observer.onCompleted();
            return platform::reactive::Disposable::empty();
        }
        const Promise<bool> confirmed
            = self->hasSavedImage_ ? Promise<bool>::resolved(true) : self->confirmImageDeletion();
        confirmed.then([observer](bool value) {
            observer.onNext(value);
            observer.onCompleted();
        });
        return platform::reactive::Disposable::create([observer] { observer.stop(); });
    });
}

Promise<bool> PreviewImageManager::confirmImageDeletion()
{
    const std::weak_ptr<PreviewImageManager> weak = weak_from_this();
    return confirmDeletion(*toolbarViewController_, QStringLiteral("preview.image-warning.message"),
        QStringLiteral("Message for an action sheet warning that the image has not been saved"),
        QStringLiteral("preview.image-warning-delete.option"),
        QStringLiteral("Option to delete the image in a preview action sheet"))
        .then([weak](bool confirmed) {
            if (confirmed) {
                if (const auto self = weak.lock()) {
                    self->hasSavedImage_ = true;
                }
            }
            return confirmed;
        });
}

void PreviewImageManager::showReadyMessage()
{
    auto panel = std::make_shared<PreviewWelcomeViewController>(
        QStringLiteral("Your image is ready!"), static_cast<int>(PreviewWelcomeButtons::save));
    panel->setModalPresentationStyle(platform::ui::PresentationStyle::custom);
    panel->setTransitioningDelegate(welcomeViewTransitioningDelegate_);
    panel->setPreferredContentSize(PreviewWelcomeViewController::preferredSize);
    toolbarViewController_->presentRaisingFloatingPlayer(panel, true);
    if (const auto& save = panel->saveButtonObservable()) {
        const std::weak_ptr<PreviewImageManager> weak = weak_from_this();
        save->take(1)
            .subscribe([weak](Unit) {
                if (const auto self = weak.lock()) {
                    self->toolbarViewController_->dismiss(true, [weak] {
                        if (const auto manager = weak.lock()) {
                            manager->shareImage();
                        }
                    });
                }
            })
            .disposed(disposeBag_);
    }
}

std::optional<QByteArray> PreviewImageManager::encoded(const QImage& image, model::ImageFormat format, double quality)
{
    const int percent = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    switch (format) {
    case model::ImageFormat::heic:
        try {
            QByteArray bytes = common::heicData(image, quality);
            return bytes.isEmpty() ? std::nullopt : std::optional(bytes);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "Encoding HEIC: %s\n", error.what());
            return std::nullopt;
        }
    case model::ImageFormat::jpeg: {
        // JPEG keeps no transparency: what is transparent shows black.
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::black);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        painter.end();
        return written(opaque, "JPG", percent);
    }
    case model::ImageFormat::png:
        return written(image, "PNG", -1);
    }
    return std::nullopt;
}

void PreviewImageManager::encodeImage()
{
    ++encodeCount_;
    imageData_ = encoded(image_, format_, quality_);
}

void PreviewImageManager::shareImage()
{
    if (!imageData_) {
        encodeImage();
    }
    if (!imageData_) {
        return;
    }
    const bool moved = minimizeFloatingPlayer();
    auto sheet = std::make_shared<platform::ui::ShareSheet>(
        platform::ui::ShareItem::data(*imageData_, mimeType(format_), QStringLiteral("Image.") + fileExtension(format_))
            .titled(projectTitle_));
    const std::weak_ptr<PreviewImageManager> weak = weak_from_this();
    sheet->setCompletionWithItemsHandler(
        [weak, moved](std::optional<platform::ui::ShareActivityType>, bool completed, std::optional<QString> error) {
            if (const auto self = weak.lock()) {
                self->handleShareCompletion(moved, completed, error);
            } else {
                restoreFloatingPlayerIfMinimized(moved);
            }
        });
    sheet->setModalPresentationStyle(platform::ui::PresentationStyle::popover);
    sheet->popoverOptions().sourceView = toolbarViewController_->activityButton();
    sheet->popoverOptions().permittedArrowDirections = static_cast<int>(platform::ui::ArrowDirection::down);
    toolbarViewController_->presentRaisingFloatingPlayer(sheet, true);
}

void PreviewImageManager::handleShareCompletion(
    bool floatingPlayerMoved, bool completed, const std::optional<QString>& error)
{
    if (completed) {
        hasSavedImage_ = true;
    }
    showExportResult(*toolbarViewController_, completed, error,
        { QStringLiteral("preview.image-export-success.message"), record_keys::imageExportFailure });
    restoreFloatingPlayerIfMinimized(floatingPlayerMoved);
}

void PreviewImageManager::showImageSettings()
{
    auto panel = makeSettingsPanel_ ? makeSettingsPanel_() : nullptr;
    if (!panel) {
        return;
    }
    settingsPanel_ = panel;
    auto controller = panel->viewController();
    controller->setModalPresentationStyle(platform::ui::PresentationStyle::popover);
    panel->configure(format_, quality_);
    controller->setPreferredContentSize(QSize(320, 203));
    controller->popoverOptions().sourceView = toolbarViewController_->settingsButton();
    controller->popoverOptions().permittedArrowDirections = static_cast<int>(platform::ui::ArrowDirection::down);
    const std::weak_ptr<PreviewImageManager> weak = weak_from_this();
    toolbarViewController_->presentRaisingFloatingPlayer(controller, true, [weak, panel] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        if (auto settings = panel->observable()) {
            settings
                ->subscribe([weak, panel](const ImageSettings& chosen) {
                    if (const auto manager = weak.lock()) {
                        manager->applyImageSettings(chosen, *panel);
                    }
                })
                .disposed(self->disposeBag_);
        }
        if (!self->imageData_) {
            self->encodeImage();
        }
        if (self->imageData_) {
            panel->setFileSize(self->imageData_->size());
        }
    });
}

void PreviewImageManager::applyImageSettings(const ImageSettings& settings, ImageSettingsPanel& panel)
{
    if (imageData_ && settings.format == format_ && settings.quality == quality_) {
        return;
    }
    format_ = settings.format;
    quality_ = settings.quality;
    canvasViewController_->setCheckerboardBackground(format_ != model::ImageFormat::jpeg);
    encodeImage();
    if (imageData_) {
        panel.setFileSize(imageData_->size());
    }
}

} // namespace record
