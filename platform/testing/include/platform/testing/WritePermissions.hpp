#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>

namespace platform::testing {

// While it lives, the calling thread is held to files' write permissions as any user is: root's power to write to
// any file whatever its permissions is set aside, and given back at the end. Other users never had it, so for them
// nothing changes. Capabilities belong to one thread: only this thread's own file operations obey.
class WritePermissionsObeyed {
public:
    WritePermissionsObeyed()
    {
        if (::syscall(SYS_capget, &header_, saved_.data()) != 0) {
            return;
        }
        held_ = true;
        std::array<__user_cap_data_struct, 2> lowered = saved_;
        lowered[0].effective &= ~(1U << CAP_DAC_OVERRIDE);
        ::syscall(SYS_capset, &header_, lowered.data());
    }
    ~WritePermissionsObeyed()
    {
        if (held_) {
            ::syscall(SYS_capset, &header_, saved_.data());
        }
    }
    WritePermissionsObeyed(const WritePermissionsObeyed&) = delete;
    WritePermissionsObeyed& operator=(const WritePermissionsObeyed&) = delete;

private:
    __user_cap_header_struct header_ { _LINUX_CAPABILITY_VERSION_3, 0 };
    std::array<__user_cap_data_struct, 2> saved_ {};
    bool held_ = false;
};

} // namespace platform::testing
