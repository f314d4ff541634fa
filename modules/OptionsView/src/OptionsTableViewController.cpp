#include <OptionsView/OptionsTableViewController.hpp>

#include <OptionsView/DoneButton.hpp>
#include <OptionsView/KeyHandler.hpp>
#include <OptionsView/OptionsTableViewCell.hpp>

#include <platform/ui/NavigationController.hpp>

#include <QKeyEvent>


namespace options_view {

std::unique_ptr<QWidget> OptionsTableViewController::loadView()
{
    auto table = std::make_unique<SettingsTable>();
    tableView_ = table.get();
    connect(table.get(), &SettingsTable::rowChosen, this, [this](int, int row) { selectRow(row); });
    // Alt+Left goes back without choosing, as the bar's back button does.
    handleKey(table.get(), Qt::Key_Left, Qt::AltModifier, [this] {
        if (auto* navigation = navigationController(); navigation != nullptr && navigation->topViewController() == this) {
            navigation->popViewController(true);
        }
    });
    return table;
}

void OptionsTableViewController::reloadRows()
{
    tableView_->clear();
    const int section = tableView_->addSection({}, 0);
    for (int row = 0; row < options.size(); ++row) {
        auto* cell = new OptionsTableViewCell;
        cell->label()->setText(options.at(row));
        cell->setAccessory(row == selectedIndex ? Accessory::checkmark : Accessory::none);
        tableView_->addRow(section, cell);
    }
}

OptionsTableViewCell* OptionsTableViewController::cellAt(int row) const
{
    return tableView_ ? qobject_cast<OptionsTableViewCell*>(tableView_->row(0, row)) : nullptr;
}

void OptionsTableViewController::viewWillAppear(bool)
{
    reloadRows();
    installDoneButton(*this, _disposeBag);
}

void OptionsTableViewController::viewDidAppear(bool)
{
    // The keyboard starts on the checked row, else on the first.
    OptionsTableViewCell* start = cellAt(selectedIndex);
    if (start == nullptr) {
        start = cellAt(0);
    }
    if (start != nullptr) {
        start->setFocus(Qt::OtherFocusReason);
    } else {
        view()->setFocus(Qt::OtherFocusReason);
    }
}

void OptionsTableViewController::selectRow(int row)
{
    if (OptionsTableViewCell* cell = cellAt(row)) {
        cell->setHighlighted(false);
    }
    if (selectionHandler) {
        selectionHandler(row);
    }
    if (auto* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

} // namespace options_view
