#pragma once

#include <TutorialView/TutorialBookState.hpp>
#include <TutorialView/TutorialPageViewController.hpp>

#include <platform/ui/ViewController.hpp>

#include <memory>

class QPushButton;

namespace platform::settings {
class UserDefaults;
}

namespace tutorial_view {

class PageDots;

// A book of pages shown one at a time with a page indicator, its title and Done. The arrow keys and a
// horizontal drag page it; there is no wrap-around. When it goes, the book's key and the page on screen are
// remembered in the user defaults, or forgotten when it is popped. Main thread.
class TutorialViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    // The shipped what's-new book ("whats-new-2023-4.json" of the module's bundle); none when it cannot be
    // read or has no pages.
    [[nodiscard]] static std::shared_ptr<TutorialViewController> whatsNew();

    explicit TutorialViewController(TutorialBookState bookState, TutorialAssetSource source = {},
        platform::settings::UserDefaults* defaults = nullptr);

    [[nodiscard]] const TutorialBookState& bookState() const { return bookState_; }
    // The page on screen, or none.
    [[nodiscard]] TutorialPageViewController* currentPage() const { return page_.get(); }
    [[nodiscard]] int presentationCount() const { return static_cast<int>(bookState_.pageStates.size()); }
    [[nodiscard]] int presentationIndex() const { return page_ ? page_->pageIndex() : 0; }
    [[nodiscard]] QPushButton* doneButton() const { return doneButton_; }

    // The neighbours of the page on screen, made anew; none past either end or when one cannot be made.
    [[nodiscard]] std::shared_ptr<TutorialPageViewController> pageBefore() const;
    [[nodiscard]] std::shared_ptr<TutorialPageViewController> pageAfter() const;
    void showNextPage();
    void showPreviousPage();
    void done();

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    [[nodiscard]] std::shared_ptr<TutorialPageViewController> makePage(int index) const;
    void show(std::shared_ptr<TutorialPageViewController> page);

    TutorialBookState bookState_;
    TutorialAssetSource source_;
    platform::settings::UserDefaults* defaults_;
    std::shared_ptr<TutorialPageViewController> page_;
    QWidget* pageArea_ = nullptr;
    PageDots* dots_ = nullptr;
    QPushButton* doneButton_ = nullptr;
};

} // namespace tutorial_view
