#pragma once

#include <Record/ImageSettingsPanel.hpp>
#include <Record/PreviewImageCanvasViewController.hpp>
#include <Record/PreviewImageToolbarViewController.hpp>
#include <Record/PreviewWelcomeViewController.hpp>

#include <Model/ExportFormat.hpp>

#include <platform/async/Promise.hpp>
#include <platform/errors/CodedException.hpp>
#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Observable.hpp>
#include <platform/ui/ShareSheet.hpp>

#include <QByteArray>
#include <QImage>

#include <memory>
#include <optional>
#include <string>

namespace record {

enum class PreviewImageError { nilSelf };
std::string describe(PreviewImageError error);
using PreviewImageException = platform::errors::CodedException<PreviewImageError>;

// The preview of a captured still: the image, Settings (format and quality, with the resulting file size), Save
// (the encoded bytes to the share sheet; no file is written) and Done, which asks first when the image was never
// shared. The image is encoded only when the bytes are first needed and again only after the format or quality
// changed. Main thread only; every closure holds the manager weakly.
class PreviewImageManager : public std::enable_shared_from_this<PreviewImageManager> {
public:
    static std::shared_ptr<PreviewImageManager> make(
        QImage image, model::ImageFormat format, double quality, ImageSettingsPanelFactory makeSettingsPanel = {});
    PreviewImageManager(const PreviewImageManager&) = delete;
    PreviewImageManager& operator=(const PreviewImageManager&) = delete;

    [[nodiscard]] const std::shared_ptr<PreviewImageCanvasViewController>& canvasViewController() const
    {
        return canvasViewController_;
    }
    [[nodiscard]] const std::shared_ptr<PreviewImageToolbarViewController>& toolbarViewController() const
    {
        return toolbarViewController_;
    }
    // "Your image is ready!" with Save, over the toolbar.
    void showReadyMessage();
    // The format and quality, each time the user has confirmed leaving.
    [[nodiscard]] const platform::reactive::Observable<ImageSettings>& doneObservable() const
    {
        return *doneObservable_;
    }

    // The title of the project the still was taken of: the name Save proposes.
    void setProjectTitle(std::optional<QString> title) { projectTitle_ = std::move(title); }

    [[nodiscard]] model::ImageFormat format() const { return format_; }
    [[nodiscard]] double quality() const { return quality_; }
    [[nodiscard]] const std::optional<QByteArray>& imageData() const { return imageData_; }
    [[nodiscard]] bool hasSavedImage() const { return hasSavedImage_; }
    // How many times the image was encoded.
    [[nodiscard]] int encodeCount() const { return encodeCount_; }

    // The image in the current format and quality (JPEG over black, since it has no transparency).
    void encodeImage();
    void shareImage();
    void showImageSettings();
    void applyImageSettings(const ImageSettings& settings, ImageSettingsPanel& panel);
    // After the share sheet: the result alert, the floating player back where it was.
    void handleShareCompletion(bool floatingPlayerMoved, bool completed, const std::optional<QString>& error);

    // The encoded bytes of `image` as `format`; none when encoding fails.
    [[nodiscard]] static std::optional<QByteArray> encoded(
        const QImage& image, model::ImageFormat format, double quality);

private:
    PreviewImageManager(
        QImage image, model::ImageFormat format, double quality, ImageSettingsPanelFactory makeSettingsPanel);
    void bind();
    platform::reactive::Observable<bool> doneConfirmation();
    platform::async::Promise<bool> confirmImageDeletion();

    platform::reactive::DisposeBag disposeBag_;
    QImage image_;
    std::shared_ptr<PreviewImageCanvasViewController> canvasViewController_;
    std::shared_ptr<PreviewImageToolbarViewController> toolbarViewController_;
    std::shared_ptr<WelcomeViewTransitioningDelegate> welcomeViewTransitioningDelegate_;
    model::ImageFormat format_;
    double quality_;
    std::optional<QByteArray> imageData_;
    std::optional<QString> projectTitle_;
    bool hasSavedImage_ = false;
    std::optional<platform::reactive::Observable<ImageSettings>> doneObservable_;
    ImageSettingsPanelFactory makeSettingsPanel_;
    std::shared_ptr<ImageSettingsPanel> settingsPanel_;
    int encodeCount_ = 0;
};

} // namespace record
