#include <OptionsView/ControlValues.hpp>

#include <QPointer>

namespace options_view {

namespace {

template <class T, class Control, class Current, class Changes>
platform::reactive::Observable<T> currentThenChanges(Control* control, Current current, Changes changes)
{
    return platform::reactive::Observable<T>::create(
        [weak = QPointer<Control>(control), current, changes](platform::reactive::Observer<T> observer) {
            if (weak.isNull()) {
                observer.onCompleted();
                return platform::reactive::Disposable::empty();
            }
            observer.onNext(current(*weak));
            return changes(*weak).subscribe(observer);
        });
}

} // namespace

platform::reactive::Observable<int> selectedIndexValues(platform::ui::SegmentedControl* control)
{
    return currentThenChanges<int>(
        control, [](const platform::ui::SegmentedControl& c) { return c.selectedIndex(); },
        [](const platform::ui::SegmentedControl& c) { return c.selections(); });
}

platform::reactive::Observable<bool> switchValues(platform::ui::Switch* control)
{
    return currentThenChanges<bool>(
        control, [](const platform::ui::Switch& c) { return c.isChecked(); },
        [](const platform::ui::Switch& c) { return c.toggles(); });
}

platform::reactive::Observable<QString> textValues(platform::ui::TextField* control)
{
    return currentThenChanges<QString>(
        control, [](const platform::ui::TextField& c) { return c.text(); },
        [](const platform::ui::TextField& c) { return c.textEdits(); });
}

} // namespace options_view
