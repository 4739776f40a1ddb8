// The turn: the target dialog that opens a level, the cascade routine every board change ends
// with, the end of a turn (go on, play out the moves left, win, lose), the level's result, and
// the dialogs and advertising call points in between.
//
// Several cascades may run at once (a swap, a breaker conversion, a gingerbread climb); they share
// the counters, and `matching` elects the last one to finish to decide how the turn ends.
#include <cmath>
#include <string>

#include "bridge/utils/AdsCallPoints.h"
#include "bridge/utils/GameConfig.h"
#include "engine/Engine.h"
#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/Lesson.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "match3/UITarget.h"
#include "match3/UITop.h"
#include "ui/AudioManager.h"
#include "ui/Popup.h"
#include "progress/Configure.h"
#include "progress/GameData.h"

using namespace engine;

namespace {

AudioManager* Sounds() { return AudioManager::instance.get(); }

void PlayClip(AudioClipRef AudioManager::*clip) {
    if (AudioManager* audio = Sounds()) audio->PlaySingleSound(audio->*clip);
}

Entity* Open(const Handle<PopupOpener>& opener) {
    PopupOpener* o = opener.get();
    return o ? o->OpenPopup() : nullptr;
}

void CloseIfOpen(const char* name) {
    if (Entity* dialog = Find(name))
        if (auto* popup = dialog->GetComponent<Popup>()) popup->Close();
}

float SwapTime() {
    const Configure* c = Configure::instance.get();
    return c && c->swapTime > 0 ? c->swapTime : 0.2f;
}

// While a tutorial runs it shows its next step where the board would start its idle hint.
void TutorialStepOrHint(Board& board) {
    if (Lesson* lesson = Lesson::Running()) lesson->Show();
    else board.Hint();
}

int EncouragingSteps() {
    // Without settings the encouragement dialogs stay away.
    const Configure* c = Configure::instance.get();
    return c && c->encouragingPopup > 0 ? c->encouragingPopup : 1 << 30;
}

}  // namespace

// ---- scene links ----------------------------------------------------------------------------

void Board::DeserializeTurn(const Json& fields) {
    static const char* const kLinks[] = {"targetPopup", "completedPopup", "winPopup", "losePopup",
                                         "noMatchesPopup", "plus5MovesPopup", "amazingPopup", "excellentPopup",
                                         "greatPopup", "UITop", "UITarget", "target1", "target2", "target3",
                                         "target4"};
    for (const char* link : kLinks)
        if (auto it = fields.find(link); it != fields.end() && it->is_string())
            sceneLinks.emplace_back(link, it->get<std::string>());
}

void Board::ResolveSceneLinks() {
    struct Opener {
        const char* name;
        Handle<PopupOpener>* field;
    };
    const Opener openers[] = {{"targetPopup", &targetPopup},         {"completedPopup", &completedPopup},
                              {"winPopup", &winPopup},               {"losePopup", &losePopup},
                              {"noMatchesPopup", &noMatchesPopup},   {"plus5MovesPopup", &plus5MovesPopup},
                              {"amazingPopup", &amazingPopup},       {"excellentPopup", &excellentPopup},
                              {"greatPopup", &greatPopup}};
    Handle<Entity>* targets[] = {&target1, &target2, &target3, &target4};
    for (const auto& [field, path] : sceneLinks) {
        Entity* o = FindPath(path);
        if (!o) continue;
        for (const Opener& opener : openers)
            if (field == opener.name) *opener.field = o->GetComponent<PopupOpener>();
        if (field == "UITop") UITop = o->GetComponent<::UITop>();
        if (field == "UITarget") UITarget = o->GetComponent<::UITarget>();
        for (int k = 0; k < 4; ++k)
            if (field == "target" + std::to_string(k + 1)) *targets[k] = o;
    }
}

// ---- the level's opening ----------------------------------------------------------------------

void Board::TargetPopup() { StartRoutine(StartTargetPopup(), "StartTargetPopup"); }

Routine Board::StartTargetPopup() {
    state = GAME_STATE::OPENING_POPUP;
    co_await Wait{0.5f};
    if (AudioManager* audio = Sounds()) audio->PopupTargetAudio();
    Open(targetPopup);
    co_await Wait{1.0f};
    CloseIfOpen("TargetPopup(Clone)");
    co_await Wait{0.5f};
    state = GAME_STATE::WAITING_USER_SWAP;
    TutorialStepOrHint(*this);
    if (Configure* settings = Configure::instance.get(); settings && settings->beginFiveMoves)
        StartRoutine(Plus5MovesPopup(), "Plus5MovesPopup");
}

Routine Board::Plus5MovesPopup() {
    if (Configure* settings = Configure::instance.get()) settings->beginFiveMoves = false;
    Open(plus5MovesPopup);
    co_await Wait{1.0f};
    CloseIfOpen("Plus5MovesPopup(Clone)");
}

// ---- the cascade ----------------------------------------------------------------------------

void Board::FindMatches() { StartRoutine(DestroyMatches(), "DestroyMatches"); }

bool Board::IsLevelCompleted() const {
    return target1Left == 0 && target2Left == 0 && target3Left == 0 && target4Left == 0;
}

Routine Board::DestroyMatches() {
    ++matching;
    // Every cascade is part of a turn: whatever started it (a swap, a booster, a climb, the end
    // of a same-colour clear), no swap may begin before the board is still again.
    lockSwap = true;
    // The runs found when the board came to rest are the ones the next step clears: nothing moves
    // in between, so they are not searched for twice.
    std::vector<std::vector<Item*>> runs = GetMatches(FIND_DIRECTION::NONE, 3);
    for (;;) {
        DestroyMatchSet(runs);
        runs.clear();  // raw pointers are not kept across frames
        co_await WhileDestroying();
        co_await EndOfFrame{};
        Drop();
        co_await WhileDropping();
        co_await EndOfFrame{};
        runs = GetMatches(FIND_DIRECTION::NONE, 3);
        // A collectible leaving through an exit makes room too, so the cascade goes on.
        if (runs.empty()) {
            if (!CollectCollectible()) break;
            runs = GetMatches(FIND_DIRECTION::NONE, 3);
        }
        ++dropTime;
    }
    co_await WhileFlying();
    co_await EndOfFrame{};

    if (matching >= 2) {
        --matching;
        co_return;
    }

    if (state == GAME_STATE::WAITING_USER_SWAP) {
        if (moveLeft >= 1 && IsLevelCompleted()) {
            StartRoutine(PreWinAutoPlay(), "PreWinAutoPlay");
        } else if (moveLeft >= 1) {
            if (MoveGingerbread()) {
                co_await Wait{SwapTime()};
                co_await Wait{0.2f};
                FindMatches();
            }
            if (GenerateGingerbread()) {
                co_await Wait{0.2f};
                FindMatches();
            }
            TutorialStepOrHint(*this);
        } else if (IsLevelCompleted()) {
            SaveLevelInfo();
            state = GAME_STATE::OPENING_POPUP;
            result = LevelResult::WON;
            Open(winPopup);
            PlayClip(&AudioManager::UIPopupWin);
            StartRoutine(ShowPopupAds(), "ShowPopupAds");
        } else {
            state = GAME_STATE::OPENING_POPUP;
            result = LevelResult::LOST;
            Open(losePopup);
            PlayClip(&AudioManager::UIPopupLose);
            // No advertisement over the offer of more moves: the lose dialog asks for one once the
            // player has chosen how to go on.
        }
    }

    --matching;
    const int finished = ++cascadesFinished;
    if (dropTime >= EncouragingSteps() && state == GAME_STATE::WAITING_USER_SWAP && !showingInspiringPopup)
        ShowInspiringPopup();
    co_await Wait{0.2f};
    // Only the cascade that finished last hands the board back: one this one started (a climb, a
    // new gingerbread man) may still be running, or one may have finished after it.
    if (matching > 0 || finished != cascadesFinished) co_return;
    lockSwap = false;
    if (boardWideSequences == 0 && state == GAME_STATE::WAITING_USER_SWAP) CheckTurnEnd();
}

// ---- encouragement --------------------------------------------------------------------------

void Board::ShowInspiringPopup() {
    // Which of the three cheers shows only changes looks.
    switch (Random::Visual().Range(0, 3)) {
        case 0:
            StartRoutine(InspiringPopup(amazingPopup, 0), "InspiringPopup");
            PlayClip(&AudioManager::amazing);
            break;
        case 1:
            StartRoutine(InspiringPopup(excellentPopup, 1), "InspiringPopup");
            PlayClip(&AudioManager::exellent);
            break;
        default:
            StartRoutine(InspiringPopup(greatPopup, 2), "InspiringPopup");
            PlayClip(&AudioManager::great);
            break;
    }
}

Routine Board::InspiringPopup(Handle<PopupOpener> popupOpener, int encouraging) {
    if (showingInspiringPopup) co_await NextFrame{};
    else showingInspiringPopup = true;
    Open(popupOpener);
    co_await Wait{1.0f};
    static const char* const kNames[] = {"AmazingPopup(Clone)", "ExcellentPopup(Clone)", "GreatPopup(Clone)"};
    if (encouraging >= 0 && encouraging <= 2) CloseIfOpen(kNames[encouraging]);
    co_await Wait{1.0f};
    showingInspiringPopup = false;
}

// ---- the play-out of the moves left -------------------------------------------------------------

std::vector<Handle<Item>> Board::GetRandomItems(int number) {
    std::vector<Handle<Item>> pool;
    for (const auto& n : nodes)
        if (Node* cell = n.get(); cell && cell->item && cell->item->IsCookie()) pool.push_back(cell->item);
    std::vector<Handle<Item>> picked;
    while (number-- > 0 && !pool.empty()) {
        size_t k = static_cast<size_t>(Random::Range(0, static_cast<int>(pool.size())));
        picked.push_back(pool[k]);
        pool.erase(pool.begin() + static_cast<long>(k));
    }
    return picked;
}

void Board::FlyStar(Handle<Item> piece) {
    Item* p = piece.get();
    if (!p) return;
    Vector3 start = UITop && UITop->movesText ? ScenePointOf(UITop->movesText->entity()) : p->entity()->position();
    Entity* star = Drawing::WillDraw() ? Spawn(Configure::StarGold(), start) : nullptr;
    if (!star) {
        // Without the picture (or anyone to see it) the piece still turns into its breaker when the
        // star would land.
        star = CreateObject("StarGold");
        star->SetPosition(start);
    }
    Handle<Entity> flying(star);
    Tweens::Value(star, 0, 0.2f, 0.2f,
                  [flying, piece, start](float t) {
                      Entity* s = flying.get();
                      Item* target = piece.get();
                      if (!s || !target) return;
                      float f = t / 0.2f;
                      Vector3 end = target->entity()->position();
                      Vector3 arc = Vector3{1, 1, 0} * std::sin(3.14159265f * std::fmin(f, 1.0f));
                      s->SetPosition(Vector3::Lerp(start, end, f) + arc);
                  })
        .SetName("StarFlight")
        .OnComplete([flying, piece] {
            if (Entity* s = flying.get()) engine::Destroy(s);
            if (Item* target = piece.get()) target->Destroy(false);
        });
}

Routine Board::PreWinAutoPlay() {
    playingOut = true;
    HideHint();
    dropTime = 1;
    state = GAME_STATE::OPENING_POPUP;
    co_await Wait{0.5f};
    Open(completedPopup);
    PlayClip(&AudioManager::UIPopupCompleted);
    co_await Wait{1.0f};
    CloseIfOpen("CompletedPopup(Clone)");
    co_await Wait{0.5f};

    state = GAME_STATE::PRE_WIN_AUTO_PLAYING;
    std::vector<Handle<Item>> pieces = GetRandomItems(moveLeft);
    for (const Handle<Item>& piece : pieces) {
        if (Item* p = piece.get()) {
            p->SetRandomNextType();
            p->nextSound = false;
        }
        --moveLeft;
        if (UITop) UITop->DecreaseMoves(true);
        FlyStar(piece);
        co_await Wait{0.1f};
    }

    co_await Wait{0.5f};
    for (;;) {
        std::vector<Handle<Item>> specials = GetAllSpecialItems();
        if (specials.empty()) {
            co_await StartRoutine(DestroyMatches(), "DestroyMatches");
            if (GetAllSpecialItems().empty()) break;
            continue;
        }
        Handle<Item> pick = specials[static_cast<size_t>(Random::Range(0, static_cast<int>(specials.size())))];
        if (Item* p = pick.get()) {
            if (p->type == ITEM_TYPE::COOKIE_RAINBOW)
                if (const LevelLoader* level = LevelLoader::instance.get()) p->DestroyItemsSameColor(level->RandomColor());
        }
        if (Item* p = pick.get()) p->Destroy(false);
        co_await WhileDestroying();
        co_await EndOfFrame{};
        Drop();
        co_await WhileDropping();
        co_await EndOfFrame{};
    }

    co_await WhileDestroying();
    co_await EndOfFrame{};
    co_await WhileDropping();
    co_await EndOfFrame{};
    co_await Wait{0.5f};
    // A same-colour clear set off in the play-out runs on beside it and closes with a cascade of
    // its own; the level is won once the board is still, not while that cascade takes pieces.
    co_await WaitWhile(this, [](const Board& b) {
        return b.destroyingItems >= 1 || b.droppingItems >= 1 || b.flyingItems >= 1 || b.matching >= 1 || b.boardWideSequences >= 1;
    }, 0.1f);

    EndHurry();
    state = GAME_STATE::OPENING_POPUP;
    SaveLevelInfo();
    result = LevelResult::WON;
    PlayClip(&AudioManager::UIPopupWin);
    Open(winPopup);
}

void Board::HurryPlayOut() {
    if (playingOut) Time::SetScale(kHurriedPlayOut);
}

void Board::EndHurry() {
    if (playingOut && Time::Scale() != 1) Time::SetScale(1);
    playingOut = false;
}

// ---- the result -----------------------------------------------------------------------------

void Board::SaveLevelInfo() {
    const LevelLoader* level = LevelLoader::instance.get();
    if (!level) return;
    if (score < level->score1Star) star = 0;
    else if (score < level->score2Star) star = 1;
    else if (score < level->score3Star) star = 2;
    else star = 3;

    GameData* data = GameData::instance.get();
    if (!data) return;
    // A designer's level file is not the campaign: it pays no coins and leaves no record.
    if (!level->fileName.empty()) return;
    GameData::SaveOnce oneWrite(data);
    const Configure* settings = Configure::instance.get();
    data->SaveLevelStatistics(level->level, score, star);
    const int maxLevel = settings ? settings->maxLevel : 100;
    if (level->level == data->GetOpendedLevel() && data->GetOpendedLevel() < maxLevel)
        data->SaveOpendedLevel(level->level + 1);
    int bonus = 0;
    if (settings) bonus = star == 3 ? settings->bonus3Star : star == 2 ? settings->bonus2Star : star == 1 ? settings->bonus1Star : 0;
    if (bonus != 0) data->SavePlayerCoin(data->GetPlayerCoin() + bonus);
}

// ---- advertising call points ----------------------------------------------------------------

Routine Board::ShowPopupAds() {
    co_await Wait{0.1f};
    // A new player's first levels go by without advertisements.
    const Korvane::Utils::GameConfig* config = Korvane::Utils::GameConfig::Instance.get();
    const LevelLoader* loader = LevelLoader::instance.get();
    if (config && loader && !config->InterstitialAllowedAfter(loader->level)) co_return;
    Korvane::Utils::AdsCallPoints::Sink().ShowInterstitial();
}

void Board::ShowAds() { StartRoutine(ShowPopupAds(), "ShowPopupAds"); }

void Board::BannerShow() {
    Korvane::Utils::AdsCallPoints::Sink().ShowBanner();
    Log::Trace("显示banner");
}

void Board::BannerHide() {
    auto& ads = Korvane::Utils::AdsCallPoints::Sink();
    if (ads.HasBanner()) ads.HideBanner();
}

void Board::OnDestroy() {
    EndHurry();  // a level left during its play-out leaves the clock as it found it
    BannerHide();
}
