#include <OptionsView/SettingsRows.hpp>

namespace options_view {

platform::ui::Label* makeDisclosureRow(SettingsTableRow* row, const QString& title)
{
    row->addTitle(title);
    row->setAccessory(Accessory::disclosureIndicator);
    return row->addDetail();
}

platform::ui::SegmentedControl* makeSegmentsRow(SettingsTableRow* row, const QString& title, const QStringList& segments)
{
    row->addTitle(title);
    row->setSelectable(false);
    auto* control = new platform::ui::SegmentedControl;
    for (int i = 0; i < segments.size(); ++i) {
        control->insertSegment(segments.at(i), i);
    }
    row->addTrailing(control);
    return control;
}

platform::ui::Switch* makeSwitchRow(SettingsTableRow* row, const QString& title)
{
    row->addTitle(title);
    row->setSelectable(false);
    auto* control = new platform::ui::Switch;
    row->addTrailing(control);
    return control;
}

platform::ui::TextField* makeTextFieldRow(SettingsTableRow* row, const QString& title, const QString& placeholder)
{
    row->addTitle(title);
    row->setSelectable(false);
    auto* field = new platform::ui::TextField;
    field->setPlaceholderText(placeholder);
    field->setMinimumWidth(220);
    row->addTrailing(field);
    return field;
}

} // namespace options_view
