#include "meta/MetaRegistry.h"

#include "engine/Resources.h"
#include "meta/Help.h"
#include "meta/HelpPopup.h"
#include "meta/map/LifePopup.h"
#include "meta/map/MapPath.h"
#include "meta/map/MapScene.h"
#include "meta/map/MapScroll.h"
#include "meta/map/SplashScene.h"
#include "meta/map/UILevel.h"
#include "meta/map/UILevelPopup.h"
#include "meta/map/UIPopUpSetting.h"
#include "meta/rewards/DailyRewardUI.h"
#include "meta/rewards/DailyRewards.h"
#include "meta/rewards/DailyRewardsInterface.h"
#include "meta/rewards/FortuneWheelManager.h"
#include "meta/shop/ShopManager.h"
#include "meta/shop/UIShopPopup.h"
#include "progress/Life.h"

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
    Register<MapScene>("MapScene");
    Register<MapPath>("MapPath");
    Register<MapScroll>("MapScroll");
    Register<UILevel>("UILevel");
    Register<UILevelPopup>("UILevelPopup");
    Register<LifePopup>("LifePopup");
    Register<UIPopUpSetting>("UIPopUpSetting");
    Register<SplashScene>("SplashScene");
    Register<Life>("Life");
}
