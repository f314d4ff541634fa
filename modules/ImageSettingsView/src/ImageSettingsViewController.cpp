#include <ImageSettingsView/ImageSettingsViewController.hpp>

#include <AppSettings/AppSettings.hpp>
#include <Common/DeviceStatus.hpp>
#include <Common/ImageUtilitiesHEIC.hpp>
#include <Common/LocalizedString.hpp>

#include <platform/ui/SignalStream.hpp>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace image_settings_view {

namespace {

bool isLossy(model::ImageFormat format)
{
    return format == model::ImageFormat::heic || format == model::ImageFormat::jpeg;
}

double startingQuality(model::ImageFormat format)
{
    return format == model::ImageFormat::png ? 1.0 : 0.8;
}

platform::ui::Label* captionLabel(const QString& text, Qt::Alignment alignment)
{
    auto* label = new platform::ui::Label(text);
    label->setAlignment(alignment);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    return label;
}

} // namespace

std::shared_ptr<ImageSettingsViewController> ImageSettingsViewController::instantiate()
{
    return std::make_shared<ImageSettingsViewController>(app_settings::AppSettings::shared(), common::Constants::isHEICWritingSupported());
}

ImageSettingsViewController::ImageSettingsViewController(app_settings::AppSettings& settings, bool canWriteHEIC)
    : _format(settings.imageFormat())
    , _quality(isLossy(settings.imageFormat()) ? settings.imageQuality() : 1.0)
    , settings_(settings)
{
    if (canWriteHEIC) {
        _formats.push_back(model::ImageFormat::heic);
    }
    _formats.push_back(model::ImageFormat::jpeg);
    _formats.push_back(model::ImageFormat::png);
}

void ImageSettingsViewController::configure(model::ImageFormat format, double quality)
{
    _isAppSettingsPanel = false;
    _format = format;
    _quality = quality;
}

double ImageSettingsViewController::roundedQuality(double value)
{
    return std::round(value * 10.0) / 10.0;
}

std::unique_ptr<QWidget> ImageSettingsViewController::loadView()
{
    auto view = std::make_unique<QWidget>();
    view->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(view.get());
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(10);

    _formatSegmentedControl = new platform::ui::SegmentedControl;
    column->addWidget(_formatSegmentedControl);

    _qualityView = new QWidget;
    auto* quality = new QVBoxLayout(_qualityView);
    quality->setContentsMargins(0, 0, 0, 0);
    quality->setSpacing(4);
    _qualitySlider = new platform::ui::Slider;
    _qualitySlider->setMinimumValue(0.0F);
    _qualitySlider->setMaximumValue(1.0F);
    quality->addWidget(_qualitySlider);
    auto* ends = new QHBoxLayout;
    _qualityLabels = {
        captionLabel(common::localizedString("image-settings.smaller-file.label", "Left end of the quality slider"),
            Qt::AlignLeft),
        captionLabel(common::localizedString("image-settings.better-quality.label", "Right end of the quality slider"),
            Qt::AlignRight),
    };
    ends->addWidget(_qualityLabels[0]);
    ends->addWidget(_qualityLabels[1]);
    quality->addLayout(ends);
    column->addWidget(_qualityView);

    _bestLabel = captionLabel(
        common::localizedString("image-settings.best.label", "Mark of the format every viewer opens"), Qt::AlignCenter);
    _losslessLabel = captionLabel(
        common::localizedString("image-settings.transparency.label", "Mark of the formats that keep transparency"),
        Qt::AlignCenter);
    column->addWidget(_bestLabel);
    column->addWidget(_losslessLabel);

    _sizeView = new QWidget;
    auto* size = new QHBoxLayout(_sizeView);
    size->setContentsMargins(0, 0, 0, 0);
    size->addWidget(new platform::ui::Label(
        common::localizedString("image-settings.file-size.label", "Title before the estimated file size")));
    _sizeLabel = new platform::ui::Label;
    _sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    size->addWidget(_sizeLabel, 1);
    column->addWidget(_sizeView);
    column->addStretch(1);
    return view;
}

void ImageSettingsViewController::viewDidLoad()
{
    _formatSegmentedControl->removeAllSegments();
    for (std::size_t i = 0; i < _formats.size(); ++i) {
        _formatSegmentedControl->insertSegment(model::label(_formats[i]), static_cast<int>(i));
    }
    connect(_formatSegmentedControl, &platform::ui::SegmentedControl::selectionChanged, this,
        [this](int) { handleFormatSegmentedControl(); });

    const QPointer<ImageSettingsViewController> weak(this);
    auto formatStream
        = platform::reactive::Observable<int>::create([weak](platform::reactive::Observer<int> observer) {
              if (weak.isNull() || weak->_formatSegmentedControl.isNull()) {
                  observer.onCompleted();
                  return platform::reactive::Disposable::empty();
              }
              observer.onNext(weak->_formatSegmentedControl->selectedIndex());
              return weak->_formatSegmentedControl->selections().subscribe(observer);
          })
              .filter([weak](int index) {
                  return weak && index >= 0 && index < static_cast<int>(weak->_formats.size())
                      && weak->_formats[static_cast<std::size_t>(index)] != weak->_format;
              })
              .map([weak](int index) {
                  const model::ImageFormat format = weak->_formats[static_cast<std::size_t>(index)];
                  weak->_format = format;
                  weak->_quality = startingQuality(format);
                  weak->_qualitySlider->setCurrentValue(static_cast<float>(weak->_quality));
                  weak->updateControls();
                  return ImageSettings { weak->_format, weak->_quality };
              });
    auto qualityStream = _qualitySlider->touchEnds()
                             .map([](float value) { return roundedQuality(value); })
                             .filter([weak](double quality) { return weak && quality != weak->_quality; })
                             .map([weak](double quality) {
                                 weak->_quality = quality;
                                 return ImageSettings { weak->_format, quality };
                             });
    observable_ = platform::reactive::Observable<ImageSettings>::merge({ formatStream, qualityStream });

    const auto offered = std::find(_formats.begin(), _formats.end(), _format);
    _formatSegmentedControl->setSelectedIndex(offered == _formats.end() ? 0 : static_cast<int>(offered - _formats.begin()));
    _qualitySlider->setCurrentValue(static_cast<float>(_quality));
    updateControls();
}

model::ImageFormat ImageSettingsViewController::selectedFormat() const
{
    const int index = _formatSegmentedControl->selectedIndex();
    return index >= 0 && index < static_cast<int>(_formats.size()) ? _formats[static_cast<std::size_t>(index)]
                                                                   : _formats.front();
}

void ImageSettingsViewController::updateControls()
{
    if (!isViewLoaded()) {
        return;
    }
    const model::ImageFormat format = selectedFormat();
    const bool lossy = isLossy(format);
    _qualitySlider->setEnabled(lossy);
    for (const auto& label : _qualityLabels) {
        label->setEnabled(lossy);
    }
    if (_isAppSettingsPanel) {
        _qualityView->setHidden(format == model::ImageFormat::png);
    }
    _bestLabel->setVisible(format == model::ImageFormat::jpeg);
    _losslessLabel->setHidden(format == model::ImageFormat::jpeg);
    _sizeView->setHidden(!fileSize_.has_value());
}

void ImageSettingsViewController::setFileSize(std::optional<std::int64_t> bytes)
{
    fileSize_ = bytes;
    if (bytes && _sizeLabel) {
        _sizeLabel->setText(common::DiskStatus::fileByteCountText(*bytes));
    }
    updateControls();
}

void ImageSettingsViewController::handleFormatSegmentedControl()
{
    if (!_isAppSettingsPanel) {
        return;
    }
    _qualitySlider->setCurrentValue(static_cast<float>(startingQuality(selectedFormat())));
    updateControls();
}

void ImageSettingsViewController::viewWillDisappear(bool)
{
    disappearances_.onNext(platform::reactive::Unit {});
    if (!_isAppSettingsPanel) {
        return;
    }
    const model::ImageFormat format = selectedFormat();
    if (format != settings_.imageFormat()) {
        settings_.setImageFormat(format);
    }
    const double quality = roundedQuality(_qualitySlider->currentValue());
    if (quality != settings_.imageQuality()) {
        settings_.setImageQuality(quality);
    }
}

} // namespace image_settings_view
