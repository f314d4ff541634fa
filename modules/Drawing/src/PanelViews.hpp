#pragma once

#include <platform/ui/Button.hpp>
#include <platform/ui/Label.hpp>

#include <QString>
#include <QWidget>

#include <initializer_list>

// Views the drawing tool panels share.
namespace drawing::panel_views {

// A rounded holder in the named colour "standardBackground" (clear when there is none) with its buttons side by
// side, equally wide, filling it.
class ToolView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int cornerRadius = 5;

    ToolView(std::initializer_list<platform::ui::Button*> buttons, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};

// A section title: the system font of 13 points, left aligned.
[[nodiscard]] platform::ui::Label* makeSectionLabel(const QString& text, QWidget* parent = nullptr);

// A button of the named image tinted in the standard button colour, with a tooltip.
[[nodiscard]] platform::ui::Button* makeToolButton(const QString& imageName, const QString& toolTip);

} // namespace drawing::panel_views
