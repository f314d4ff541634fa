#pragma once

#include <platform/ui/AnimatedImageView.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <filesystem>

namespace record {

// The recorded GIF playing over grey, filling the screen.
class GifCanvasViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    explicit GifCanvasViewController(std::filesystem::path fileUrl);
    ~GifCanvasViewController() override;

    [[nodiscard]] const std::filesystem::path& fileUrl() const { return fileUrl_; }
    [[nodiscard]] platform::ui::AnimatedImageView* imageView() const { return imageView_; }

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    std::filesystem::path fileUrl_;
    QPointer<platform::ui::AnimatedImageView> imageView_;
};

} // namespace record
