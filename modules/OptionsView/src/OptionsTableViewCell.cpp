#include <OptionsView/OptionsTableViewCell.hpp>

#include <QHBoxLayout>

namespace options_view {

OptionsTableViewCell::OptionsTableViewCell(QWidget* parent)
    : SettingsTableRow(parent)
    , _label(new platform::ui::Label)
{
    contentLayout()->addWidget(_label, 1);
}

} // namespace options_view
