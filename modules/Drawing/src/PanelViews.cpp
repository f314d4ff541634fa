#include "PanelViews.hpp"

#include <Common/ControlBuilders.hpp>

#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace drawing::panel_views {

ToolView::ToolView(std::initializer_list<platform::ui::Button*> buttons, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (auto* button : buttons) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button, 1);
    }
}

void ToolView::paintEvent(QPaintEvent*)
{
    const auto color = platform::ui::namedColor(QStringLiteral("standardBackground"));
    if (!color) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(*color);
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

void ToolView::changeEvent(QEvent* event)
{
    // The named colour differs between the light and the dark appearance.
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}

platform::ui::Label* makeSectionLabel(const QString& text, QWidget* parent)
{
    auto* label = new platform::ui::Label(text, parent);
    label->setFont(platform::ui::systemFont(13));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

platform::ui::Button* makeToolButton(const QString& imageName, const QString& toolTip)
{
    auto* button = common::makeStandardButton(new platform::ui::Button, imageName);
    button->setToolTip(toolTip);
    return button;
}

} // namespace drawing::panel_views
