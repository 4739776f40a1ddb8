#include "meta/MetaRegistry.h"

#include "engine/Resources.h"
#include "meta/Help.h"
#include "meta/HelpPopup.h"
#include "meta/rewards/DailyRewardUI.h"
#include "meta/rewards/DailyRewards.h"
#include "meta/rewards/DailyRewardsInterface.h"
#include "meta/rewards/FortuneWheelManager.h"
#include "meta/shop/ShopManager.h"
#include "meta/shop/UIShopPopup.h"

void RegisterMetaComponents() {
    using engine::ComponentRegistry::Register;
    Register<Help>("Help");
    Register<HelpPopup>("HelpPopup");
    Register<DailyRewards>("DailyRewards");
    Register<DailyRewardsInterface>("DailyRewardsInterface");
    Register<DailyRewardUI>("DailyRewardUI");
    Register<FortuneWheelManager>("FortuneWheelManager");
    Register<ShopManager>("ShopManager");
    Register<UIShopPopupMap>("UIShopPopupMap");
    Register<UIShopPopupPlay>("UIShopPopupPlay");
    Register<Package>("Package");
}
