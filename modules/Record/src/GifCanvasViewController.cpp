#include "Record/GifCanvasViewController.hpp"

#include <QPalette>
#include <QVBoxLayout>

namespace record {

GifCanvasViewController::GifCanvasViewController(std::filesystem::path fileUrl)
    : fileUrl_(std::move(fileUrl))
    , imageView_(new platform::ui::AnimatedImageView(fileUrl_))
{
}

GifCanvasViewController::~GifCanvasViewController()
{
    if (imageView_ != nullptr && imageView_->parent() == nullptr) {
        delete imageView_;
    }
}

void GifCanvasViewController::viewDidLoad()
{
    QWidget* root = view();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, QColor(142, 142, 147));
    root->setPalette(palette);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(imageView_);
}

void GifCanvasViewController::viewWillDisappear(bool animated)
{
    platform::ui::ViewController::viewWillDisappear(animated);
    if (imageView_ != nullptr) {
        imageView_->clear();
    }
}

} // namespace record
