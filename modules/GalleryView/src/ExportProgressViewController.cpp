#include "ExportProgressViewController.hpp"

#include <GalleryView/GalleryColors.hpp>

#include <QProgressBar>
#include <QVBoxLayout>

namespace gallery_view {

ExportProgressViewController::ExportProgressViewController()
{
    setModalPresentationStyle(platform::ui::PresentationStyle::formSheet);
    setPreferredContentSize(QSize(90, 90));
}

void ExportProgressViewController::viewDidLoad()
{
    QWidget* root = view();
    QPalette palette = root->palette();
    if (const auto background = galleryColor(QStringLiteral("standardBackground"))) {
        palette.setColor(QPalette::Window, *background);
    }
    if (const auto label = galleryColor(QStringLiteral("standardLabel"))) {
        palette.setColor(QPalette::Highlight, *label);
    }
    root->setPalette(palette);
    root->setAutoFillBackground(true);
    // A busy bar: no range, so it runs until the screen goes away.
    activityIndicatorView_ = new QProgressBar(root);
    activityIndicatorView_->setRange(0, 0);
    activityIndicatorView_->setTextVisible(false);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(activityIndicatorView_, 0, Qt::AlignVCenter);
}

} // namespace gallery_view
