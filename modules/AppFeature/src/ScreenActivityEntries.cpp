#include "ScreenActivityEntries.hpp"

#include <ComposerView/ComposerViewController.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <ProjectView/ProjectViewController.hpp>

namespace app_feature {

void addActivityEntries(const platform::ui::ViewController& screen, QVariantMap& userInfo)
{
    if (const auto* gallery = dynamic_cast<const gallery_view::GalleryViewController*>(&screen)) {
        gallery->updateUserActivityState(userInfo);
    } else if (const auto* editor = dynamic_cast<const composer_view::ComposerViewController*>(&screen)) {
        editor->updateUserActivityState(userInfo);
    } else if (const auto* projectView = dynamic_cast<const project_view::ProjectViewController*>(&screen)) {
        projectView->updateUserActivityState(userInfo);
    }
}

} // namespace app_feature
