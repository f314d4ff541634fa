#pragma once

namespace platform::settings {
class UserDefaults;
}

namespace app_settings {

// Settings of the earlier generation kept one "videoResolution" string for what is now an output resolution and
// an aspect ratio. When that key is present, writes the new keys in its place (a string it does not know counts
// as the old default) and removes it.
void migrateLegacyVideoResolution(platform::settings::UserDefaults& defaults);

} // namespace app_settings
