#pragma once

#include <QFrame>

class QHBoxLayout;
class QLabel;

namespace options_view {

// What a row shows at its trailing edge.
enum class Accessory { none, disclosureIndicator, checkmark };

// One row of a settings table: the caller fills contentLayout(); the row draws its accessory and its
// highlight. A selectable row is chosen by a click or, with the keyboard focus, by Return or Enter.
class SettingsTableRow : public QFrame {
    Q_OBJECT

public:
    static constexpr int accessoryWidth = 28;

    explicit SettingsTableRow(QWidget* parent = nullptr);

    [[nodiscard]] QHBoxLayout* contentLayout() const { return content_; }
    // The usual contents: a title at the leading edge, then a value text or a control at the trailing edge.
    QLabel* addTitle(const QString& text);
    QLabel* addDetail();
    void addTrailing(QWidget* control);

    [[nodiscard]] Accessory accessory() const { return accessory_; }
    void setAccessory(Accessory accessory);
    // A row that is not selectable ignores clicks and keys (its controls still work).
    [[nodiscard]] bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable);
    [[nodiscard]] bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

signals:
    void chosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QHBoxLayout* content_;
    Accessory accessory_ = Accessory::none;
    bool selectable_ = true;
    bool highlighted_ = false;
    bool pressed_ = false;
};

} // namespace options_view
