#pragma once

#include <QWidget>

class QLabel;

namespace platform::ui {
class Button;
}

namespace platform::web {
class WebView;
}

namespace help_view {

// The floating player's card: a white rounded card holding the tutorial's picture (seen while minimised)
// under the content, a title bar (grab handle, close or pin button, title, minimise button showing the
// picture) and the page.
class FloatingCardView : public QWidget {
    Q_OBJECT

public:
    static constexpr int titleBarHeight = 56;
    static constexpr int pictureSize = 96;

    explicit FloatingCardView(QWidget* parent = nullptr);

    QWidget* innerView() const { return inner_; }
    QWidget* contentView() const { return content_; }
    QWidget* titleBar() const { return titleBar_; }
    QLabel* imageView() const { return imageView_; }
    QLabel* titleLabel() const { return titleLabel_; }
    platform::ui::Button* closeButton() const { return closeButton_; }
    platform::ui::Button* pinButton() const { return pinButton_; }
    platform::ui::Button* minimizeButton() const { return minimizeButton_; }
    platform::web::WebView* webView() const { return webView_; }

    void setPicture(const QPixmap& picture);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutChildren();

    QWidget* inner_;
    QLabel* imageView_;
    QWidget* content_;
    QWidget* titleBar_;
    QLabel* titleLabel_;
    platform::ui::Button* minimizeButton_;
    platform::ui::Button* closeButton_;
    platform::ui::Button* pinButton_;
    QWidget* grabHandle_;
    QWidget* separator_;
    platform::web::WebView* webView_;
};

} // namespace help_view
