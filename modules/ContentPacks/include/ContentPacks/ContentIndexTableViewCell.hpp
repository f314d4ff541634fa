#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <optional>

namespace content_packs {

// A pack in the catalogue: its title above, its picture (a rounded 102-point square) and its description.
class ContentIndexTableViewCell final : public QWidget {
public:
    static inline const QString reuseIdentifier = QStringLiteral("contentIndexTableViewCell");
    static constexpr int imageSide = 102;

    explicit ContentIndexTableViewCell(QWidget* parent = nullptr);

    void setTitle(const std::optional<QString>& title);
    void setDesc(const std::optional<QString>& description);
    void setImage(const std::optional<QImage>& image);

    [[nodiscard]] QString title() const { return titleLabel_->text(); }
    [[nodiscard]] QString desc() const { return descriptionLabel_->text(); }
    [[nodiscard]] const QImage& image() const { return image_; }
    [[nodiscard]] QLabel* descriptionLabel() const { return descriptionLabel_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* descriptionLabel_;
    QLabel* titleLabel_;
    QImage image_;
};

// A picture from outside read within bounds: none when it is no image or larger than any pack picture needs.
[[nodiscard]] std::optional<QImage> readBoundedImage(const QString& path);

} // namespace content_packs
