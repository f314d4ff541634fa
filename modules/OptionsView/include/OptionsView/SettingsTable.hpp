#pragma once

#include <OptionsView/SettingsTableRow.hpp>

#include <QScrollArea>

#include <functional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace options_view {

// A scrolling table of fixed sections and rows, as the settings screens lay them out: each section has an
// optional header (its height 0 shows none), each row a height; a hidden row takes no room. Up and Down move
// the keyboard focus between the selectable rows that show; Return or Enter chooses the focused row.
class SettingsTable : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int standardRowHeight = 50;
    static constexpr int standardHeaderHeight = 30;

    explicit SettingsTable(QWidget* parent = nullptr);

    // Returns the new section's number.
    int addSection(const QString& headerTitle = {}, int headerHeight = standardHeaderHeight);
    // Appends a plain row to the section; the table owns it.
    SettingsTableRow* addRow(int section, int height = standardRowHeight);
    // Appends the given row (the table takes it); none, and the row deleted, when there is no such section.
    SettingsTableRow* addRow(int section, SettingsTableRow* row, int height = standardRowHeight);
    // Removes every section and row.
    void clear();

    [[nodiscard]] int sectionCount() const { return static_cast<int>(sections_.size()); }
    [[nodiscard]] int rowCount(int section) const;
    // None outside the table.
    [[nodiscard]] SettingsTableRow* row(int section, int row) const;
    [[nodiscard]] QLabel* header(int section) const;

    void setSectionHeaderHeight(int section, int height);
    [[nodiscard]] int rowHeight(int section, int row) const;
    // A height of 0 hides the row.
    void setRowHeight(int section, int row, int height);
    [[nodiscard]] bool isRowShown(int section, int row) const;

    // Each section's header height and each row's height, asked again of the given functions (answers below
    // 0 keep the current value). With `duration` above 0 rows grow and shrink smoothly; `completion` runs once
    // the heights are in place.
    void reloadHeights(const std::function<int(int section, int row)>& rowHeight,
        const std::function<void()>& completion = {}, int durationMilliseconds = 0);

signals:
    void rowChosen(int section, int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Section {
        QLabel* header = nullptr;
        std::vector<SettingsTableRow*> rows;
    };

    void moveFocus(SettingsTableRow* from, int step);
    [[nodiscard]] std::vector<SettingsTableRow*> focusableRows() const;

    QWidget* body_;
    QVBoxLayout* layout_;
    std::vector<Section> sections_;
};

} // namespace options_view
