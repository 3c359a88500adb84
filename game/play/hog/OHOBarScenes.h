#pragma once

#include <map>
#include <memory>
#include <string>

class ILogic;
class OGameSaver;

// What the reverse and the spirit hidden-object managers share: one bar per
// scene entered and not yet finished, keyed by world id, the bar of the
// current scene, the end of a scene and the saved bars. Bar is the scene's
// kind of bar.
template <typename Bar>
class OHOBarScenes {
public:
    // The scene becomes current; a scene entered for the first time gets a
    // bar from its layout, one already entered keeps its bar.
    void Start(const char* worldID, const char* layoutName);
    // The current scene's bar; null when no scene is current.
    Bar* GetInventoryData();
    // The final object was picked up: the scene's event, adventure mode, and
    // the bar goes with the current scene.
    void OnLastItemPickedUp();

    // marker; the bars by world id; the current id; true (loads Changed).
    void SaveGamePlay(OGameSaver& saver) const;
    // Throws when the stream does not hold the bars.
    void LoadGamePlay(OGameSaver& saver);

    ILogic* Logic = nullptr;
    std::map<std::string, std::unique_ptr<Bar>> InventoryDatas;
    std::string CurrentWorldID;  // empty when no scene is current
    bool Changed = false;        // the HUD rebuilds its bar and clears it
};
