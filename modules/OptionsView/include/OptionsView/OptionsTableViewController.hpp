#pragma once

#include <OptionsView/SettingsTable.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>
#include <QStringList>

#include <functional>

namespace options_view {

class OptionsTableViewCell;

// The list through which a settings screen lets the user pick one of a few values. The caller pushes it on its
// own navigation stack after setting the title, the texts, the row to check and the handler; a chosen row is
// handed to the handler and the list pops itself. The list knows nothing of what the options mean.
class OptionsTableViewController final : public platform::ui::ViewController {
    Q_OBJECT

public:
    OptionsTableViewController() = default;

    QStringList options;
    // The checked row; -1, or any row that does not exist, checks none.
    int selectedIndex = -1;
    std::function<void(int row)> selectionHandler;

    [[nodiscard]] SettingsTable* tableView() const { return tableView_; }
    [[nodiscard]] OptionsTableViewCell* cellAt(int row) const;
    // What a click or Return on the row does.
    void selectRow(int row);

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void reloadRows();

    QPointer<SettingsTable> tableView_;
    platform::reactive::DisposeBag _disposeBag;
};

} // namespace options_view
