/*
 * Writes the map lists and trophies into a fresh home before pointing the file system at it. It
 * then makes the XML cache, the settings and the message resources, and routes the account name to
 * `Account`. The destructor also deletes the profile the test made, and puts the language back to
 * "en-us".
 */
#include "tests/support/ProfileData.h"

#include "engine/core/OCore.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "game/main/OProfile.h"
#include "game/main/OSettings.h"
#include "platform/os/Account.h"

namespace testsupport {

ProfileData::ProfileData() {
    Home.Write("data/progress_data_story.xml",
               R"(<progress><maps><map id="m1"/><map id="m2"/><map id="m3"/></maps></progress>)");
    Home.Write("data/progress_data_extra.xml", R"(<progress><maps><map id="x1"/></maps></progress>)");
    Home.Write("data/trophy.xml",
               R"(<trophy><tab><item name_id="gatherer" target_value="2"/></tab>)"
               R"(<tab><item name_id="dragon_collector" target_value="3"/></tab></trophy>)");
    OFileSystem::Reset();
    OFileSystem::SetHomePath(Home.Path().string());
    OFileSystem::AddDataDirectory("data");
    OXmlDataCache::New();
    OSettings::New();
    OMessageResources::New()->MessageTexts["main_menu_player"] = "Player";
    // Reset on each construction because the lambda below reads Account at every call. Without the
    // reset, a value set by an earlier test would stay.
    Account = "alice";
    os::SetAccountNameSource([] { return Account; });
}

ProfileData::~ProfileData() {
    OProfile::Delete();
    OMessageResources::Delete();
    OSettings::Delete();
    OXmlDataCache::Delete();
    os::SetAccountNameSource(nullptr);
    OFileSystem::Reset();
    OCore::Language = "en-us";
}

}  // namespace testsupport
