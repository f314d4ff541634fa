#pragma once

#include <OptionsView/SettingsTableRow.hpp>

#include <platform/ui/Label.hpp>
#include <platform/ui/SegmentedControl.hpp>
#include <platform/ui/Switch.hpp>
#include <platform/ui/TextField.hpp>

#include <QStringList>

// The kinds of row the settings screens are made of. Each fills the given row and returns its control.
namespace options_view {

// A title, the current value and a disclosure mark: the row opens a list or a panel.
platform::ui::Label* makeDisclosureRow(SettingsTableRow* row, const QString& title);
// A title and segments, in order; the row itself is not chosen.
platform::ui::SegmentedControl* makeSegmentsRow(SettingsTableRow* row, const QString& title, const QStringList& segments);
platform::ui::Switch* makeSwitchRow(SettingsTableRow* row, const QString& title);
platform::ui::TextField* makeTextFieldRow(SettingsTableRow* row, const QString& title, const QString& placeholder);

} // namespace options_view
