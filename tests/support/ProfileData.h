#pragma once

#include <string>

#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

namespace testsupport {

// What the profiles read, for tests that make them: a temporary user folder,
// a home whose data folder lists three story maps ("m1", "m2", "m3") and one
// extra map ("x1"), two trophies ("gatherer", "dragon_collector"), the XML
// cache, the settings, the default profile name
// "Player" and the account name `Account`. OProfile is made by the test and
// deleted here.
class ProfileData {
public:
    ProfileData();
    ~ProfileData();
    ProfileData(const ProfileData&) = delete;
    ProfileData& operator=(const ProfileData&) = delete;

    static inline std::string Account = "alice";

private:
    ScopedUserFolder User;
    TempDir Home;
};

}  // namespace testsupport
