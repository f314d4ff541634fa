#pragma once

#include <OptionsView/SettingsTableRow.hpp>

#include <platform/ui/Label.hpp>

namespace options_view {

// A row of the option list: the option's text in its label.
class OptionsTableViewCell final : public SettingsTableRow {
    Q_OBJECT

public:
    explicit OptionsTableViewCell(QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::Label* label() const { return _label; }

private:
    platform::ui::Label* _label;
};

} // namespace options_view
