#pragma once

#include <Text/CommonFonts.hpp>
#include <Text/FontPickerDelegate.hpp>

#include <platform/ui/ViewController.hpp>

#include <memory>

class QTreeWidget;

namespace text {

class FontStylesTableViewController;

// The installed font families, one row each in the family's own typeface. Choosing a row hands the family to the
// delegate and closes the picker; a family of two or more faces has a disclosure button that shows its faces.
class FontNamesTableViewController final : public platform::ui::ViewController {
    Q_OBJECT

public:
    static constexpr int rowFontSize = 14;

    explicit FontNamesTableViewController(CommonFonts& commonFonts = CommonFonts::shared());

    [[nodiscard]] std::weak_ptr<FontPickerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<FontPickerDelegate> delegate) { delegate_ = std::move(delegate); }

    [[nodiscard]] const FontFamilyList& fontFamilyNamesAndDescriptors() const { return _fontFamilyNamesAndDescriptors; }

    // The table, and the row's disclosure button (none for a family of one face).
    [[nodiscard]] QTreeWidget* tableView() const { return tableView_; }
    [[nodiscard]] QWidget* accessoryView(int row) const;

    // What a tap on the row does.
    void selectRow(int row);
    // What a tap on the row's disclosure button does: the family's faces, pushed.
    std::shared_ptr<FontStylesTableViewController> showStyles(int row);

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void show(FontFamilyList families);

    CommonFonts& commonFonts_;
    FontFamilyList _fontFamilyNamesAndDescriptors;
    std::weak_ptr<FontPickerDelegate> delegate_;
    QTreeWidget* tableView_ = nullptr;
};

// The faces of one family, one row each in its own face (an empty row for a face without a style name).
// Choosing one hands it to the delegate and closes the picker.
class FontStylesTableViewController final : public platform::ui::ViewController {
    Q_OBJECT

public:
    FontStylesTableViewController() = default;

    [[nodiscard]] std::weak_ptr<FontPickerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<FontPickerDelegate> delegate) { delegate_ = std::move(delegate); }

    [[nodiscard]] const std::vector<QFont>& fontDescriptors() const { return fontDescriptors_; }
    // Before the view loads.
    void setFontDescriptors(std::vector<QFont> descriptors) { fontDescriptors_ = std::move(descriptors); }

    [[nodiscard]] QTreeWidget* tableView() const { return tableView_; }
    void selectRow(int row);

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    std::vector<QFont> fontDescriptors_;
    std::weak_ptr<FontPickerDelegate> delegate_;
    QTreeWidget* tableView_ = nullptr;
};

// The descriptor of a family alone: no face, no size.
[[nodiscard]] QFont familyDescriptor(const QString& familyName);

} // namespace text
