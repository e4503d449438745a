#pragma once
#include <string>

#include "engine/core/event.h"
#include "engine/core/transform.h"

namespace Tamsel {

// The process-wide table of named events through which components that do not know each
// other meet. The events live for the whole process and survive scene loads; listeners bound
// to destroyed components are skipped.
struct EventManager {
    static inline engine::Event<bool> GameType;
    static inline engine::Event<bool> GameWinOrFail;
    static inline engine::Event<> GameNext;
    static inline engine::Event<> GameLevelUp;
    static inline engine::Event<bool> GamePause;
    static inline engine::Event<bool> PlayerDeath;
    static inline engine::Event<engine::Transform*> EnemyDeath;
    static inline engine::Event<engine::Transform*> EnemyInfo;
    static inline engine::Event<engine::Transform*> PlayerInfo;
    static inline engine::Event<engine::Transform*, std::string> EnemyType;
    static inline engine::Event<engine::Transform*, std::string> PlayerType;
    static inline engine::Event<engine::Transform*> CameraLookAt;
    static inline engine::Event<bool, int> GoldChange;
    static inline engine::Event<bool, int> GemChange;
    static inline engine::Event<> ScoreChange;
    static inline engine::Event<> ScorePlayerChange;
    static inline engine::Event<engine::Transform*, int> BuildingComplete;

    // Listener entries held by all of the events above. They live for the whole process, so
    // an entry that is never dropped is a leak no scene load clears.
    static size_t StoredListenerCount() {
        return GameType.storedCount() + GameWinOrFail.storedCount() + GameNext.storedCount() +
               GameLevelUp.storedCount() + GamePause.storedCount() + PlayerDeath.storedCount() +
               EnemyDeath.storedCount() + EnemyInfo.storedCount() + PlayerInfo.storedCount() +
               EnemyType.storedCount() + PlayerType.storedCount() + CameraLookAt.storedCount() +
               GoldChange.storedCount() + GemChange.storedCount() + ScoreChange.storedCount() +
               ScorePlayerChange.storedCount() + BuildingComplete.storedCount();
    }
};

// Name of the graph event that the bool event node listens to.
struct EventNames {
    static constexpr const char* EventMangerUnitBool = "EventMangerUnitBool";
};

}  // namespace Tamsel
