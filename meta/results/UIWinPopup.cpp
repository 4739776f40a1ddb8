/*
 * Presents a won level and leads on to the map. Awake resolves the child paths, which Deserialize
 * may have replaced, and Start fills in the texts, hides the stars and the continue button, and
 * returns a life. The ShowStars routine then reveals the stars on a timer, may ask for an
 * advertisement, and shows the button last. MapAutoPopup, run as an action, tells the map which
 * level to offer next.
 */
#include "meta/results/UIWinPopup.h"

#include <algorithm>

#include "engine/Localization.h"
#include "engine/Render.h"
#include "match3/Board.h"
#include "match3/LevelLoader.h"
#include "match3/UITop.h"
#include "meta/results/ResultDialog.h"
#include "ui/AudioManager.h"
#include "progress/Configure.h"

using namespace engine;
using ResultDialog::CurrentLevel;
using ResultDialog::SceneBoard;
using ResultDialog::SetText;

namespace {
// The order is that of paths_ and of the indexes used in Awake; a new key must be added at the
// same place in each.
const char* const kFields[8] = {"levelText", "scoreText", "bonusText", "cake", "star1", "star2", "star3", "buttonText"};

void Show(const Handle<Entity>& o, bool shown) {
    if (Entity* g = o.get()) g->SetActive(shown);
}
AudioManager* Sounds() { return AudioManager::instance.get(); }
}  // namespace

void UIWinPopup::Deserialize(const Json& fields) {
    ResultDialog::ReadPaths(fields, kFields, paths_);
}

void UIWinPopup::Awake() {
    Entity* self = entity();
    auto child = [self](const std::string& path) { return self->FindChild(path); };
    auto text = [&](const std::string& path) -> UIText* {
        Entity* o = child(path);
        return o ? o->GetComponent<UIText>() : nullptr;
    };
    levelText = text(paths_[0]);
    scoreText = text(paths_[1]);
    bonusText = text(paths_[2]);
    if (Entity* o = child(paths_[3])) cake = o->GetComponent<UIImage>();
    star1 = child(paths_[4]);
    star2 = child(paths_[5]);
    star3 = child(paths_[6]);
    buttonText = text(paths_[7]);
}

void UIWinPopup::Start() {
    const Board* found = SceneBoard();
    const int stars = found ? found->star : 0;
    const int level = CurrentLevel();
    // A level played from a file is named by its file, as the top bar names it.
    const LevelLoader* loader = LevelLoader::instance.get();
    SetText(levelText, loader && !loader->fileName.empty() ? loader->Title() : Tr("关卡 ") + Num(level));
    // Hidden first, because ShowStars only ever switches stars on.
    for (const auto* star : {&star1, &star2, &star3}) Show(*star, false);
    StartRoutine(ShowStars(), "ShowStars");
    // The button is reached through its label, here and at the end of ShowStars, so without a
    // label it is neither hidden nor shown.
    if (UIText* label = buttonText.get()) Show(label->entity()->parent(), false);

    const Configure* settings = Configure::instance.get();
    int bonus = 0;
    // Each star count has its own amount, and they are not added up: 2 stars show bonus2Star
    // alone. No stars, or no settings, show 0. This only displays the amount; no coins are
    // credited here.
    if (settings) bonus = stars == 3 ? settings->bonus3Star : stars == 2 ? settings->bonus2Star : stars == 1 ? settings->bonus1Star : 0;
    SetText(bonusText, Num(bonus));
    SetText(scoreText, Tr("得分: ") + Num(found ? found->score : 0));
    if (UIImage* picture = cake.get()) {
        const LevelLoader* loader = LevelLoader::instance.get();
        picture->SetSprite(UITop::CakePicture(loader ? loader->cake : 1, "_4"));
    }
    // On the last level the button reads as a plain close, as there is no next level to continue
    // to.
    if (settings && level == settings->maxLevel) SetText(buttonText, Tr("关闭"));

    // Winning gives back the life the level took when it started, and it is kept at once: a game
    // killed (or a page reloaded) on this dialog must not cost the player that life.
    if (Configure* c = Configure::instance.get()) {
        // The cap keeps a win from going over the maximum: with maxLife 5, 4 becomes 5 and 5 stays
        // 5.
        c->life = std::min(c->life + 1, c->maxLife);
        c->SaveLifeInfo();
    }
}

// Shows one star with its own sound, passed as a member function so that one method serves all
// three. A missing star is skipped along with its sound and sparkles.
void UIWinPopup::Land(const Handle<Entity>& star, void (AudioManager::*sound)()) {
    Entity* s = star.get();
    if (!s) return;
    s->SetActive(true);
    if (AudioManager* audio = Sounds()) (audio->*sound)();
    // The sparkles sit on the star itself, so they burst where it lands (when anyone sees it).
    if (Drawing::WillDraw()) Spawn(Configure::StarExplode(), s);
}

// With three stars they land at 1.0, 1.5 and 2.0 seconds, the advertisement is due at 3.0 and the
// button at 4.0. With one star or none the button comes at 3.0.
Routine UIWinPopup::ShowStars() {
    co_await Wait{1.0f};
    // Looked up after the wait and kept as a handle, which is asked again before the advertisement
    // because the board may be gone by then.
    board = SceneBoard();
    const int s = board ? board->star : 0;
    if (s >= 1) Land(star1, &AudioManager::Star1Audio);
    if (s >= 2) {
        co_await Wait{0.5f};
        Land(star2, &AudioManager::Star2Audio);
    }
    if (s >= 3) {
        co_await Wait{0.5f};
        Land(star3, &AudioManager::Star3Audio);
    }
    co_await Wait{1.0f};
    // Only even levels ask for an advertisement: level 8 does, level 9 does not.
    if (CurrentLevel() % 2 == 0)
        if (Board* b = board.get()) b->ShowAds();
    co_await Wait{1.0f};
    if (UIText* label = buttonText.get()) Show(label->entity()->parent(), true);
}

// After level 7 this stores 8.
void UIWinPopup::MapAutoPopup() {
    if (Configure* settings = Configure::instance.get()) settings->autoPopup = CurrentLevel() + 1;
}

void UIWinPopup::ShareOnFacebook() { Log::Info("ShareOnFacebookClicked"); }

bool UIWinPopup::InvokeAction(const std::string& action) {
    if (action == "ShareOnFacebook") {
        ShareOnFacebook();
        return true;
    }
    if (action != "MapAutoPopup") return false;
    MapAutoPopup();
    return true;
}
