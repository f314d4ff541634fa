#pragma once

#include <QLabel>
#include <QWidget>

namespace composer_view {

// A row of the add-asset menu: the option's picture centred in a 54-point column, its title in the system font
// of 17 points, and the disclosure chevron of options that open another screen.
class ChooserTableViewCell final : public QWidget {
public:
    static constexpr int imageColumnWidth = 54;
    static inline const QString reuseIdentifier = QStringLiteral("ChooserTableViewCell");

    explicit ChooserTableViewCell(QWidget* parent = nullptr);

    [[nodiscard]] QLabel* imageView() const { return imageView_; }
    [[nodiscard]] QLabel* textLabel() const { return textLabel_; }
    [[nodiscard]] QLabel* accessoryView() const { return accessoryView_; }
    void setShowsDisclosureIndicator(bool shows);

private:
    QLabel* imageView_;
    QLabel* textLabel_;
    QLabel* accessoryView_;
};

} // namespace composer_view
