#include <GalleryView/ButtonAction.hpp>

#include <QObject>
#include <QVariant>

namespace gallery_view {

namespace {

// The binding lives as a child of the button, so that unbinding is deleting it.
const char* const bindingName = "galleryButtonActionBinding";

QObject* bindingOf(const QPushButton& button)
{
    return button.findChild<QObject*>(QString::fromLatin1(bindingName), Qt::FindDirectChildrenOnly);
}

} // namespace

ButtonAction::ButtonAction(Work work)
    : work_(std::move(work))
{
}

void ButtonAction::execute(const QUuid& id, QPushButton* button)
{
    if (isExecuting_) {
        return;
    }
    setExecuting(true);
    auto done = std::make_shared<bool>(false);
    work_(id, button, [weak = weak_from_this(), done] {
        if (*done) {
            return;
        }
        *done = true;
        if (const auto action = weak.lock()) {
            action->setExecuting(false);
        }
    });
}

void ButtonAction::bind(QPushButton& button, const QUuid& id)
{
    unbind(button);
    auto* binding = new QObject(&button);
    binding->setObjectName(QString::fromLatin1(bindingName));
    binding->setProperty("action", QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    QPushButton* target = &button;
    QObject::connect(&button, &QPushButton::clicked, binding, [weak = weak_from_this(), id, target] {
        if (const auto action = weak.lock()) {
            action->execute(id, target);
        }
    });
    std::erase_if(boundButtons_, [](const QPointer<QPushButton>& bound) { return bound.isNull(); });
    boundButtons_.emplace_back(&button);
    button.setEnabled(!isExecuting_);
}

void ButtonAction::unbind(QPushButton& button)
{
    delete bindingOf(button);
}

bool ButtonAction::isBound(const QPushButton& button)
{
    return bindingOf(button) != nullptr;
}

void ButtonAction::setExecuting(bool executing)
{
    isExecuting_ = executing;
    for (const QPointer<QPushButton>& button : boundButtons_) {
        const QObject* binding = button ? bindingOf(*button) : nullptr;
        if (binding && binding->property("action").value<quintptr>() == reinterpret_cast<quintptr>(this)) {
            button->setEnabled(!executing);
        }
    }
}

} // namespace gallery_view
