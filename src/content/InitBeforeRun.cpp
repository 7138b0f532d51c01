#include "content/InitBeforeRun.h"

#include "progress/PlayerDataManager.h"
#include "ucenter/AchievementManager.h"

namespace QelBase {

void InitBeforeRun::InitializeBeforeSceneLoad() {
  // The achievement manager first: its checks follow the login's counters from the start. The
  // first Instance() loads and initialises it; the second Init is harmless.
  UCenter::AchievementManager::Instance()->Init();
  UCenter::PlayerDataManager::Instance()->Login();
}

}  // namespace QelBase
