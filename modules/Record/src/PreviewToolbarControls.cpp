#include "PreviewToolbarControls.hpp"

#include <Common/ControlBuilders.hpp>

#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/StandardColors.hpp>

#include <QShortcut>

namespace record {

PreviewToolbarButton* makePreviewImageButton(const QString& title, const QString& imageName, QSize size)
{
    const QColor colour = platform::ui::namedColor(QString::fromLatin1(common::standardButtonColorName))
                              .value_or(platform::ui::defaultTintColor());
    auto* button = new PreviewToolbarButton(title, imageName);
    button->setTintColor(colour);
    button->setTitleColor(colour);
    button->setFixedSize(size);
    return button;
}

platform::ui::Button* makePreviewDoneButton(QSize size)
{
    auto* button = common::makeStandardTextButton(new platform::ui::Button, QStringLiteral("Done"), 15);
    QFont font = platform::ui::systemFont(15);
    font.setWeight(QFont::Medium);
    button->setFont(font);
    button->setFixedSize(size);
    return button;
}

void addPreviewShortcuts(QWidget& toolbarView, QPushButton* save, QPushButton* done)
{
    auto* saving = new QShortcut(QKeySequence::Save, &toolbarView);
    QObject::connect(saving, &QShortcut::activated, save, &QPushButton::click);
    for (const auto key : { Qt::Key_Return, Qt::Key_Enter }) {
        auto* finishing = new QShortcut(QKeySequence(key), &toolbarView);
        QObject::connect(finishing, &QShortcut::activated, done, &QPushButton::click);
    }
}

} // namespace record
