#pragma once

#include <ImageSettingsView/ImageSettings.hpp>

#include <Model/ExportFormat.hpp>

#include <platform/reactive/Observable.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/ui/Label.hpp>
#include <platform/ui/SegmentedControl.hpp>
#include <platform/ui/Slider.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <cstdint>
#include <optional>
#include <vector>

namespace app_settings {
class AppSettings;
}

namespace image_settings_view {

// Chooses the format of still images and, for the lossy ones, a quality; shows the file size its presenter
// reports. Unless configure() is called before the view loads it edits the application's image settings and
// writes them when it goes away; configured, it only reports each choice through observable().
class ImageSettingsViewController final : public platform::ui::ViewController {
    Q_OBJECT

public:
    // The panel over the application's settings, offering HEIF only where HEIC images can be written.
    static std::shared_ptr<ImageSettingsViewController> instantiate();

    // `settings` must outlive the panel.
    ImageSettingsViewController(app_settings::AppSettings& settings, bool canWriteHEIC);

    // For a presenter that applies the choices itself; before the view loads.
    void configure(model::ImageFormat format, double quality);

    // Each new choice of format (with its starting quality) or of quality; none before the view has loaded.
    [[nodiscard]] const std::optional<platform::reactive::Observable<ImageSettings>>& observable() const
    {
        return observable_;
    }

    // Each time the panel is about to go away.
    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> disappearances() const
    {
        return disappearances_.asObservable();
    }

    [[nodiscard]] std::optional<std::int64_t> fileSize() const { return fileSize_; }
    void setFileSize(std::optional<std::int64_t> bytes);

    void updateControls();

    [[nodiscard]] bool isAppSettingsPanel() const { return _isAppSettingsPanel; }
    [[nodiscard]] const std::vector<model::ImageFormat>& formats() const { return _formats; }
    [[nodiscard]] model::ImageFormat format() const { return _format; }
    [[nodiscard]] double quality() const { return _quality; }

    [[nodiscard]] platform::ui::SegmentedControl* formatSegmentedControl() const { return _formatSegmentedControl; }
    [[nodiscard]] QWidget* qualityView() const { return _qualityView; }
    [[nodiscard]] platform::ui::Slider* qualitySlider() const { return _qualitySlider; }
    [[nodiscard]] const std::vector<QPointer<platform::ui::Label>>& qualityLabels() const { return _qualityLabels; }
    [[nodiscard]] platform::ui::Label* bestLabel() const { return _bestLabel; }
    [[nodiscard]] platform::ui::Label* losslessLabel() const { return _losslessLabel; }
    [[nodiscard]] QWidget* sizeView() const { return _sizeView; }
    [[nodiscard]] platform::ui::Label* sizeLabel() const { return _sizeLabel; }

    // The slider's value kept to tenths, halves away from zero.
    [[nodiscard]] static double roundedQuality(double value);

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void handleFormatSegmentedControl();
    [[nodiscard]] model::ImageFormat selectedFormat() const;

    QPointer<platform::ui::SegmentedControl> _formatSegmentedControl;
    QPointer<QWidget> _qualityView;
    QPointer<platform::ui::Slider> _qualitySlider;
    std::vector<QPointer<platform::ui::Label>> _qualityLabels;
    QPointer<platform::ui::Label> _bestLabel;
    QPointer<platform::ui::Label> _losslessLabel;
    QPointer<QWidget> _sizeView;
    QPointer<platform::ui::Label> _sizeLabel;
    std::optional<platform::reactive::Observable<ImageSettings>> observable_;
    std::vector<model::ImageFormat> _formats;
    bool _isAppSettingsPanel = true;
    model::ImageFormat _format;
    double _quality;
    std::optional<std::int64_t> fileSize_;
    app_settings::AppSettings& settings_;
    platform::reactive::PublishSubject<platform::reactive::Unit> disappearances_;
};

} // namespace image_settings_view
