#include "app/Campaign.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Autoplay.h"
#include "app/Recording.h"
#include "app/ScratchFolder.h"
#include "engine/Files.h"
#include "match3/Board.h"
#include "match3/LevelLoader.h"
#include "match3/UITarget.h"
#include "meta/map/UILevel.h"
#include "ui/AnimatedButton.h"
#include "ui/Transition.h"
#include "progress/Configure.h"
#include "progress/GameData.h"

using namespace engine;

namespace {

// Game seconds to let a screen settle after a tap before looking at it again.
constexpr double kAfterTap = 0.6;
// Game seconds the map may take to offer the button of the level to play.
constexpr double kMapPatience = 3.0;

bool Binds(const std::vector<UIButton::Binding>& bindings, const std::string& action) {
    for (const auto& b : bindings)
        if (b.action == action) return true;
    return false;
}

// A button a finger can press whose handlers include `action`, under `root` (everywhere when null).
Entity* ButtonCalling(const std::string& action, Entity* root = nullptr) {
    auto pressable = [&](Entity* o) -> bool {
        if (!o->activeInHierarchy() || o->destroyed()) return false;
        if (auto* a = o->GetComponent<AnimatedButton>(); a && a->enabled && a->interactable && Binds(a->bindings, action))
            return true;
        auto* b = o->GetComponent<UIButton>();
        return b && b->enabled && b->interactable && Binds(b->bindings, action);
    };
    if (root) {
        std::vector<UIButton*> buttons;
        root->GetComponentsInChildren(buttons);
        for (UIButton* b : buttons)
            if (pressable(b->entity())) return b->entity();
        return nullptr;
    }
    for (Entity* o : AllObjects())
        if (pressable(o)) return o;
    return nullptr;
}

Vector3 ScreenPointOf(Entity* element) { return Camera::main().WorldToScreenPoint(ScenePointOf(element)); }

int Lives() {
    const Configure* c = Configure::instance.get();
    return c ? c->life : 0;
}
int Coins() {
    const GameData* d = GameData::instance.get();
    return d ? d->GetPlayerCoin() : 0;
}
int OpenedLevel() {
    const GameData* d = GameData::instance.get();
    return d ? d->GetOpendedLevel() : 1;
}

}  // namespace

void CampaignBot::Awake() { KeepAcrossScenes(entity()); }

bool CampaignBot::Tap(Entity* element) {
    if (!element) return false;
    // A dialog that is still coming in moves its buttons: a player waits until it stands still.
    const Vector3 point = ScreenPointOf(element);
    const bool still = aimAt_.get() == element && std::abs(point.x - aimPoint_.x) < 0.5f && std::abs(point.y - aimPoint_.y) < 0.5f;
    aimAt_ = element;
    aimPoint_ = point;
    if (!still) return false;
    const double now = Time::timeAsDouble();
    if (touches) {
        tapAt_ = point;
        Input::Queue({InputEvent::Type::PointerDown, tapAt_.x, tapAt_.y});
        upPending_ = true;
    }
    // Pressing the same thing again and again is no way on: only a new thing to press counts.
    if (lastTapped_.get() != element) lastStep_ = now;
    lastTapped_ = element;
    waitUntil_ = now + kAfterTap;
    return true;
}

// A full-screen ad over the game (the interstitial after a level): the player waits for its close
// button and presses it. True while one is showing.
bool CampaignBot::CloseFullScreenAd() {
    Entity* ad = FullScreenAd();
    if (!ad) return false;
    if (Entity* close = ad->FindChild("Card/Close"); close && close->activeInHierarchy()) Tap(close);
    return true;
}

void CampaignBot::End(int code, const std::string& why) {
    finished = true;
    exitCode = code;
    reason = why;
    if (!quitAtEnd) return;
    if (code != 0) {
        nlohmann::ordered_json line;
        line["campaign"] = "stopped";
        line["reason"] = why;
        line["levelsFinished"] = levelsFinished;
        std::printf("%s\n", line.dump().c_str());
    }
    std::fflush(stdout);
    Input::Queue({InputEvent::Type::Quit, 0, 0});
}

void CampaignBot::Report(Board& board, const std::string& result) {
    reported_ = true;
    const LevelLoader* level = LevelLoader::instance.get();
    nlohmann::ordered_json line;
    line["level"] = level ? level->level : 0;
    line["result"] = result;
    line["score"] = board.score;
    line["stars"] = result == "won" ? board.star : 0;
    line["movesUsed"] = startMoves_ - lastMoveLeft_;
    line["lives"] = Lives();
    line["coins"] = Coins();
    lines.push_back(line.dump());
    if (SessionRecorder* r = recorder.get()) r->WriteLevel(lines.back());
    if (quitAtEnd) {
        std::printf("%s\n", lines.back().c_str());
        std::fflush(stdout);
    }
    if (result == "won") ++levelsFinished;
    lastStep_ = Time::timeAsDouble();
}

void CampaignBot::OnBoard(Board& board) {
    if (board_.get() != &board) {
        // A new level on the table.
        board_ = &board;
        bot_.reset();
        reported_ = false;
        const LevelLoader* level = LevelLoader::instance.get();
        const Configure* settings = Configure::instance.get();
        startMoves_ = (level ? level->moves : 0) + (settings && settings->beginFiveMoves ? settings->plusMoves : 0);
        lastMoveLeft_ = startMoves_;
        ++attempts_;
        lastStep_ = Time::timeAsDouble();
    }
    if (board.state == GAME_STATE::WAITING_USER_SWAP) lastMoveLeft_ = board.moveLeft;
    if (board.result == Board::LevelResult::PLAYING) {
        if (touches && !bot_) {
            auto* bot = CreateObject("AutoplayBot")->AddComponent<AutoplayBot>();
            bot->policy = policy;
            bot->seed = seed + static_cast<uint64_t>(attempts_);
            bot->quitAtEnd = false;
            bot_ = bot;
        }
        if (AutoplayBot* bot = bot_.get(); bot && bot->finished && bot->stuck) {
            Report(board, bot->result);
            End(5, "the bot found no way on in level " + std::to_string(LevelLoader::instance->level) + " (" + bot->result + ")");
        }
        return;
    }

    // The level is decided: wait for its dialog to offer the way on.
    if (board.result == Board::LevelResult::WON) {
        Entity* dialog = Find("WinPopup(Clone)");
        Entity* next = dialog ? ButtonCalling("MapAutoPopup", dialog) : nullptr;
        if (!next) return;
        if (!reported_) Report(board, "won");
        if (levelsFinished >= levels) {
            End(0, "");
            return;
        }
        Tap(next);
        return;
    }
    Entity* dialog = Find("LosePopup(Clone)");
    Entity* retry = dialog ? ButtonCalling("ReplayButtonClick", dialog) : nullptr;
    if (!retry) return;
    if (!reported_) Report(board, "lost");
    // A lost level is played again; the map's start dialog asks for a life.
    Tap(retry);
}

namespace {
bool Showing(const Entity* o) { return o && !o->destroyed() && o->activeInHierarchy(); }
}  // namespace

Board* CampaignBot::SceneBoard() const {
    if (Board* known = board_.get(); known && Showing(known->entity()) && known->entity()->name == "Board") return known;
    Entity* o = Find("Board");
    return o ? o->GetComponent<Board>() : nullptr;
}

Entity* CampaignBot::FullScreenAd() {
    if (Entity* seen = ad_.get(); Showing(seen)) return seen;
    // A full-screen ad is shown only once a level is decided: over a board in play none comes.
    if (const Board* board = board_.get(); board && board->result == Board::LevelResult::PLAYING && Showing(board->entity()))
        return nullptr;
    ad_ = Find("HouseInterstitial");
    return ad_.get();
}

bool CampaignBot::SceneChanging() {
    if (Showing(transition_.get())) return true;
    // A fade is made by a transition, which names it; an older one still fading was seen before.
    transition_ = Transition::m_canvas;
    return Showing(transition_.get());
}

// Update acts on the board only when it is decided, new, or its bot is missing or gave up; every
// other screen (map, dialogs, ads) is looked at in every frame, as a player keeps looking.
bool CampaignBot::NeedsFrameAt(const FrameAhead& frame) const {
    if (finished) return false;
    if (upPending_ || WriteHealth::Failing()) return true;
    if (lastStep_ == 0 || frame.time - lastStep_ > stuckAfter) return true;
    if (frame.time < waitUntil_) return false;
    if (Showing(transition_.get()) || Showing(Transition::m_canvas.get())) return false;
    if (Showing(ad_.get())) return true;  // none comes over a board in play (FullScreenAd)
    const Board* board = SceneBoard();
    if (!board || board != board_.get() || board->result != Board::LevelResult::PLAYING) return true;
    const AutoplayBot* bot = bot_.get();
    if (touches && !bot) return true;
    return bot && bot->finished && bot->stuck;
}

void CampaignBot::Step() {
    if (CloseFullScreenAd()) return;
    if (Board* board = SceneBoard()) {
        OnBoard(*board);
        return;
    }
    board_.reset();
    bot_.reset();

    // The lives dialog in place of the level: nothing left to play with.
    if (Find("LifePopup(Clone)")) {
        End(6, "no lives left");
        return;
    }
    if (Entity* dialog = Find("LevelPopup(Clone)")) {
        Entity* play = ButtonCalling("PlayButtonClick", dialog);
        if (!play) return;
        if (Lives() <= 0 && playTaps_ > 0) {
            End(6, "no lives left");
            return;
        }
        if (Tap(play)) ++playTaps_;
        return;
    }
    playTaps_ = 0;
    const Configure* settings = Configure::instance.get();
    if (settings && settings->autoPopup > 0) return;  // the map opens the start dialog by itself
    // The map: the button of the highest opened level.
    std::vector<UILevel*> buttons;
    for (Entity* o : AllObjects())
        if (auto* b = o->GetComponent<UILevel>(); b && o->activeInHierarchy()) buttons.push_back(b);
    if (!buttons.empty()) {
        const int level = OpenedLevel();
        // A level the map could not load (a file refused with its reason) is never going to open.
        if (const LevelLoader* loader = LevelLoader::instance.get();
            loader && loader->level == level && !loader->lastError.empty()) {
            End(7, "level " + std::to_string(level) + " cannot be loaded: " + loader->lastError);
            return;
        }
        for (UILevel* b : buttons)
            if (b->level == level && b->status != MAP_LEVEL_STATUS::LOCKED) {
                mapSince_ = -1;
                Entity* pressed = b->button ? b->button.get() : b->entity();
                Tap(pressed);
                return;
            }
        // The buttons take their states when they start; a map that still shows no way to the
        // level after a while has none.
        if (mapSince_ < 0) mapSince_ = Time::timeAsDouble();
        if (Time::timeAsDouble() - mapSince_ > kMapPatience)
            End(7, "level " + std::to_string(level) + " cannot be chosen on the map");
        return;
    }
    // The splash's start control.
    Tap(ButtonCalling("TouchStartClick"));
}

void CampaignBot::Update() {
    if (finished) return;
    if (upPending_) {
        Input::Queue({InputEvent::Type::PointerUp, tapAt_.x, tapAt_.y});
        upPending_ = false;
        return;
    }
    if (WriteHealth::Failing()) {
        End(3, "progress cannot be saved: " + WriteHealth::Reason());
        return;
    }
    const double now = Time::timeAsDouble();
    if (lastStep_ == 0) lastStep_ = now;
    if (now - lastStep_ > stuckAfter) {
        End(5, "nothing moved on for " + std::to_string(static_cast<int>(stuckAfter)) + " s in scene \"" +
                   Scenes::ActiveSceneName() + "\"");
        return;
    }
    if (now < waitUntil_ || SceneChanging()) return;  // a tap or a scene change settling
    Step();
}

int FinishCampaign(const CampaignBot& campaign, SessionReplayer* replayer) {
    if (!replayer && !campaign.finished) {
        // Ended from outside (an interrupt or termination signal, the window closed): said so.
        nlohmann::ordered_json line;
        line["campaign"] = "stopped";
        line["reason"] = StopSignalled() ? "stopped by a signal before the campaign ended" : "the game was closed before the campaign ended";
        line["levelsFinished"] = campaign.levelsFinished;
        std::printf("%s\n", line.dump().c_str());
        return 5;
    }
    if (!replayer) return campaign.exitCode;
    std::string why = replayer->divergedTurn ? replayer->message : "";
    const std::vector<std::string>& recorded = replayer->recording.levelLines;
    for (size_t k = 0; why.empty() && k < std::max(recorded.size(), campaign.lines.size()); ++k) {
        const std::string played = k < campaign.lines.size() ? campaign.lines[k] : "(none)";
        const std::string wanted = k < recorded.size() ? recorded[k] : "(none)";
        if (Json::parse(played, nullptr, false) != Json::parse(wanted, nullptr, false))
            why = "replay diverges at level line " + std::to_string(k + 1) + ": " + played + " instead of " + wanted;
    }
    if (why.empty() && !campaign.finished) why = "replay ended before the campaign did";
    if (!why.empty()) {
        std::fprintf(stderr, "bakeshop: %s\n", why.c_str());
        return 4;
    }
    std::printf("{\"replay\":\"ok\",\"levels\":%zu}\n", campaign.lines.size());
    return campaign.exitCode;
}
