/*
 * Drives one level button. Refresh derives the level number from the button's place among its
 * siblings, compares it with the highest opened level and sets status, background, stars and
 * clickability. MapScene reads that status to find the current level, so it refreshes the buttons
 * itself before its first scroll. A click loads the level into LevelLoader, checks that it can be
 * played and opens the start dialog through the map's opener.
 */
#include "meta/map/UILevel.h"

#include "match3/Board.h"
#include "match3/LevelLoader.h"
#include "meta/Help.h"
#include "meta/map/MapScene.h"
#include "ui/AudioManager.h"
#include "ui/Popup.h"
#include "progress/Configure.h"
#include "progress/GameData.h"

using namespace engine;

namespace {
UIImage* ImageOf(Entity* root, const char* child) {
    Entity* o = root->FindChild(child);
    return o ? o->GetComponent<UIImage>() : nullptr;
}
}  // namespace

bool UILevel::LevelExists(int n) {
    // Child 0 of the container is no level, so 0 is refused before the lookup.
    return n > 0 && Resources::Resolve("Levels/" + std::to_string(n), {".json", ".txt"}).has_value();
}

void UILevel::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    openedBackgroundSprite = f.value("openedBackgroundSprite", openedBackgroundSprite);
    currentBackgroundSprite = f.value("currentBackgroundSprite", currentBackgroundSprite);
    lockedBackgroundSprite = f.value("lockedBackgroundSprite", lockedBackgroundSprite);
    starGoldSprite = f.value("starGoldSprite", starGoldSprite);
    starGreySprite = f.value("starGreySprite", starGreySprite);
}

void UILevel::Start() {
    // MapScene::Start may have refreshed this button already; whichever comes first does the work.
    if (!refreshed_) Refresh();
}

void UILevel::Refresh() {
    refreshed_ = true;
    Entity* self = entity();
    background = self->GetComponent<UIImage>();
    if (Entity* o = self->FindChild("Number")) number = o->GetComponent<UIText>();
    star1 = ImageOf(self, "Star1");
    star2 = ImageOf(self, "Star2");
    star3 = ImageOf(self, "Star3");
    button = self;
    if (MapScene* map = MapScene::instance.get()) levelPopup = map->levelPopup;

    // The button spawned for level 7 is child 7, after the start of the road as child 0. Anything
    // inserted before the buttons would renumber them.
    level = self->GetSiblingIndex();
    if (UIText* t = number.get()) t->text = std::to_string(level);
    const GameData* data = GameData::instance.get();
    const int opened = data ? data->GetOpendedLevel() : 1;
    const int maxLevel = Configure::instance ? Configure::instance->maxLevel : 100;
    auto show = [&](const std::string& sprite) {
        if (UIImage* b = background.get()) b->SetSprite(sprite);
    };
    auto* press = self->GetComponent<UIButton>();
    // A level within the player's reach is locked as well when its file is missing. If that is the
    // highest opened one, no button becomes CURRENT.
    if (level > opened || !LevelExists(level)) {
        status = MAP_LEVEL_STATUS::LOCKED;
        show(lockedBackgroundSprite);
        if (press) press->interactable = false;
        for (auto* star : {star1.get(), star2.get(), star3.get()})
            if (star) star->entity()->SetActive(false);
        return;
    }
    if (press) press->interactable = true;
    if (level < opened) {
        status = MAP_LEVEL_STATUS::OPENED;
        show(openedBackgroundSprite);
        SetStartNumber(data ? data->GetLevelStar(level) : 0);
        return;
    }
    status = MAP_LEVEL_STATUS::CURRENT;
    show(currentBackgroundSprite);
    // A current level shows its stars only when it is the last one, where no later level can turn
    // it into OPENED.
    if (level == maxLevel) SetStartNumber(data ? data->GetLevelStar(level) : 0);
    if (Entity* person = Find("Person")) {
        // The old bobbing has to end before the figure is placed, or it would go on moving it.
        Tweens::Stop(person, "PersonBob");
        person->SetParent(self->parent(), false);
        person->localPosition = self->localPosition + Vector3{0, 78, 0};
        // The figure now shares the container with the buttons; as the last child it leaves their
        // indices, and so their level numbers, unchanged.
        person->SetAsLastSibling();
        Tweens::MoveBy(person, {0, 20, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(LoopType::PingPong).SetName("PersonBob");
    }
}

void UILevel::SetStartNumber(int star) {
    // Without a result from 1 to 3 the stars stay as they are.
    if (star < 1 || star > 3) return;
    UIImage* stars[] = {star1.get(), star2.get(), star3.get()};
    for (int k = 0; k < 3; ++k)
        if (UIImage* s = stars[k]) {
            s->entity()->SetActive(true);
            // For 2 stars, k = 0 and 1 turn gold and k = 2 grey.
            s->SetSprite(k < star ? starGoldSprite : starGreySprite);
        }
}

void UILevel::LevelClick() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
    if (status == MAP_LEVEL_STATUS::LOCKED) return;
    if (Find("LevelPopup(Clone)")) return;  // one start dialog at a time
    LevelLoader* loader = LevelLoader::instance.get();
    if (!loader) return;
    // Set before LoadLevel, which takes no number of its own.
    loader->level = level;
    if (!loader->LoadLevel(false)) return;  // the loader logged why
    if (std::string why; !Board::CanPlayLevel(why)) {
        // A level that can never be won is not started (a file from --levels, say).
        loader->lastError = why;
        Log::Info("level ", level, " cannot be played: ", why);
        return;
    }
    if (PopupOpener* o = levelPopup.get()) o->OpenPopup();
    ShowHelp(level);
}

void UILevel::ShowHelp(int /*level*/) { StartRoutine(HelpLater(), "ShowHelp"); }

// Help is looked up after the wait, so one that went away in that half second is not touched.
Routine UILevel::HelpLater() {
    co_await Wait{0.5f};
    if (Help* help = Help::instance.get()) {
        help->help = true;
        help->entity()->SetAsLastSibling();  // the pointer shows above the start dialog
        help->ShowOnMap();
    }
}

bool UILevel::InvokeAction(const std::string& action) {
    if (action != "LevelClick") return false;
    LevelClick();
    return true;
}
