#include "ApplicationOfItsOwn.hpp"

#include "AppTestSupport.hpp"

#include <AppFeature/MainNavigationController.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <HelpView/WelcomeViewController.hpp>

#include <platform/testing/WindowActivation.hpp>

#include <QPushButton>
#include <QTest>

namespace app_test {

bool isProcessOfItsOwn()
{
    return !qEnvironmentVariableIsEmpty(homeVariable);
}

::testing::AssertionResult passesInProcessOfItsOwn(const QString& filter, const QString& home)
{
    const auto [code, output] = runInProcessOfItsOwn(filter, home);
    if (code == 0 && output.contains(QStringLiteral("[  PASSED  ] 1 test"))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << filter.toStdString() << " ended with " << code << ":\n"
                                         << output.toStdString();
}

ApplicationOfItsOwn::ApplicationOfItsOwn()
{
    app::configureApplicationIdentity();
    running_ = std::make_unique<app::RunningApplication>(*QCoreApplication::instance(), QCoreApplication::arguments());
}

app::MainWindow& ApplicationOfItsOwn::window() const
{
    return *running_->scene().window();
}

app_feature::MainNavigationController& ApplicationOfItsOwn::navigation() const
{
    return *running_->scene().navigationController();
}

gallery_view::GalleryViewController& ApplicationOfItsOwn::gallery() const
{
    return navigation().gallery();
}

bool ApplicationOfItsOwn::showPastTheWelcome() const
{
    if (!platform::testing::showActive(window())) {
        return false;
    }
    help_view::WelcomeViewController* welcome = nullptr;
    if (!waitFor([&] {
            welcome = dynamic_cast<help_view::WelcomeViewController*>(gallery().presentedViewController());
            return welcome != nullptr && welcome->laterButton()->isVisible();
        })) {
        return false;
    }
    QTest::mouseClick(welcome->laterButton(), Qt::LeftButton);
    return waitFor([&] { return gallery().presentedViewController() == nullptr; });
}

} // namespace app_test
