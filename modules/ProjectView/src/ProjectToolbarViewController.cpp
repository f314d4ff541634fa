#include "ProjectView/ProjectToolbarViewController.hpp"

#include "CapInsetButton.hpp"
#include "ViewStyling.hpp"

#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/ResizingView.hpp>

#include <QFont>

#include <initializer_list>
#include <vector>

namespace project_view {

namespace {

QFont titleFont()
{
    QFont font;
    font.setPixelSize(17);
    font.setWeight(QFont::DemiBold);
    return font;
}

CapInsetButton* makeMainButton()
{
    auto* button = new CapInsetButton;
    button->setTitleColor(Qt::white);
    button->setFont(titleFont());
    return button;
}

} // namespace

ProjectToolbarViewController::ProjectToolbarViewController()
    : _cameraPositionButton(new platform::ui::Button)
    , _captureImageButton(makeMainButton())
    , _recordVideoButton(makeMainButton())
{
    _captureImageButton->setBackgroundImage(platform::ui::namedImage(QStringLiteral("rimg_capture")), backgroundCapInset);
    _captureImageButton->setText(QStringLiteral("Capture Image"));
    _cameraPositionButton->setImage(platform::ui::namedImage(QStringLiteral("camera.rotate")));
    _cameraPositionButton->setIconSize(QSize(24, 24));
    _cameraPositionButton->setTintColor(requiredNamedColor(QStringLiteral("standardButton")));
}

ProjectToolbarViewController::~ProjectToolbarViewController()
{
    for (QWidget* control :
        std::initializer_list<QWidget*> { _cameraPositionButton, _captureImageButton, _recordVideoButton }) {
        if (control != nullptr && control->parent() == nullptr) {
            delete control;
        }
    }
}

void ProjectToolbarViewController::update(bool isCameraUsed, bool isGif, bool isImage)
{
    _recordVideoButton->setBackgroundImage(
        platform::ui::namedImage(isCameraUsed ? QStringLiteral("rimg_record") : QStringLiteral("rimg_export")),
        backgroundCapInset);
    _recordVideoButton->setText(QString(isCameraUsed ? "Record " : "Export ") + (isGif ? "GIF" : "Video"));
    recordHidden_ = isImage;
    captureHidden_ = !isImage;
    cameraPositionHidden_ = !isCameraUsed;
    applyVisibility();
    layOut();
}

void ProjectToolbarViewController::applyVisibility()
{
    // Until the view loads the buttons have no parent, and showing them would open windows of their own.
    if (!isViewLoaded()) {
        return;
    }
    _recordVideoButton->setHidden(recordHidden_);
    _captureImageButton->setHidden(captureHidden_);
    _cameraPositionButton->setHidden(cameraPositionHidden_);
}

platform::reactive::Observable<platform::reactive::Unit> ProjectToolbarViewController::recordVideoButtonObservable()
    const
{
    return _recordVideoButton->clicks();
}

platform::reactive::Observable<platform::reactive::Unit> ProjectToolbarViewController::captureImageButtonObservable()
    const
{
    return _captureImageButton->clicks();
}

platform::reactive::Observable<platform::reactive::Unit>
ProjectToolbarViewController::cameraPositionButtonObservable() const
{
    return _cameraPositionButton->clicks();
}

platform::ui::Button* ProjectToolbarViewController::cameraPositionButton() const { return _cameraPositionButton; }
platform::ui::Button* ProjectToolbarViewController::captureImageButton() const { return _captureImageButton; }
platform::ui::Button* ProjectToolbarViewController::recordVideoButton() const { return _recordVideoButton; }
QImage ProjectToolbarViewController::recordVideoBackground() const { return _recordVideoButton->backgroundImage(); }
QImage ProjectToolbarViewController::captureImageBackground() const { return _captureImageButton->backgroundImage(); }

std::unique_ptr<QWidget> ProjectToolbarViewController::loadView()
{
    return std::make_unique<platform::ui::ResizingView>([this] { layOut(); });
}

void ProjectToolbarViewController::viewDidLoad()
{
    QWidget* root = view();
    for (QWidget* button : std::initializer_list<QWidget*> { _captureImageButton, _recordVideoButton,
             _cameraPositionButton }) {
        button->setParent(root);
    }
    applyVisibility();
    layOut();
}

void ProjectToolbarViewController::layOut()
{
    if (!isViewLoaded()) {
        return;
    }
    const QRect bounds = view()->rect();
    const int rowTop = bounds.height() / 2 - rowHeight / 2;
    // A row from edge to edge whose zero-wide end pieces and visible buttons are spaced equally, so a single
    // visible button sits in the middle.
    std::vector<std::pair<QWidget*, int>> row { { nullptr, 0 } };
    if (!captureHidden_) {
        row.emplace_back(_captureImageButton, mainButtonWidth);
    }
    if (!recordHidden_) {
        row.emplace_back(_recordVideoButton, mainButtonWidth);
    }
    row.emplace_back(nullptr, 0);
    int occupied = 0;
    for (const auto& item : row) {
        occupied += item.second;
    }
    const double gap = static_cast<double>(bounds.width() - occupied) / static_cast<double>(row.size() - 1);
    double x = 0;
    for (const auto& [widget, width] : row) {
        if (widget != nullptr) {
            widget->setGeometry(qRound(x), rowTop, width, rowHeight);
        }
        x += width + gap;
    }
    _cameraPositionButton->setGeometry(centredRect(
        QPoint(bounds.width() / 2 + cameraPositionButtonOffset, bounds.height() / 2), cameraPositionButtonSize));
}

} // namespace project_view
