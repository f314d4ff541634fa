#pragma once

#include <QLabel>
#include <QWidget>

namespace composer_view {

// A row of the add-asset menu: the option's picture centred in a 54-point column, its title in the system font
// of 17 points (ending in an ellipsis where the row is too narrow), and the disclosure chevron of options that open
// another screen.
class ChooserTableViewCell final : public QWidget {
public:
    static constexpr int imageColumnWidth = 54;
    static inline const QString reuseIdentifier = QStringLiteral("ChooserTableViewCell");

    explicit ChooserTableViewCell(QWidget* parent = nullptr);

    [[nodiscard]] QLabel* imageView() const { return imageView_; }
    // Shows the title's whole text where it fits.
    void setTitle(const QString& title);
    [[nodiscard]] const QString& title() const;
    [[nodiscard]] QLabel* textLabel() const;
    [[nodiscard]] QLabel* accessoryView() const { return accessoryView_; }
    void setShowsDisclosureIndicator(bool shows);

private:
    class TitleLabel;
    QLabel* imageView_;
    TitleLabel* textLabel_;
    QLabel* accessoryView_;
};

} // namespace composer_view
