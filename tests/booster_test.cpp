// The boosters on real boards, used through the bar and touches as a player does: which buttons a
// level shows, arming and disarming, the five effects, the purchase dialog, and the pre-level
// boosters applied while the board is built. No booster costs a move.
#include <algorithm>
#include <set>

#include "BotWorld.h"
#include "PlayFixture.h"
#include "app/Autoplay.h"
#include "match3/UIBoosterPopup.h"
#include "ui/Popup.h"

using namespace engine;

namespace {

// No run anywhere; colours kept apart so the refills rarely cascade into the checks.
const std::vector<std::string> kCalm = {"B G O P", "O P B G", "G B P O", "P O G B"};

class Boosters : public PlayTest {
protected:
    Booster* bar = nullptr;
    void SetUp() override {
        PlayTest::SetUp();
        data->singleBreaker = data->rowBreaker = data->columnBreaker = data->rainbowBreaker = data->ovenBreaker = 2;
        loader->level = 30;
    }
    Board* PlayWithBar(const std::vector<std::string>& items, const std::string& target = "1,100000") {
        LevelPicture p;
        p.items = items;
        p.cookies = "1,1,1,1,0,0";  // the four colours the pictures use
        p.target1 = target;
        Play(p, 10);
        bar = AddBoosterBar();
        return board;
    }
    std::vector<Handle<Item>> Pieces() const { return board->GetListItems(); }
};

}  // namespace

TEST_F(Boosters, EachLevelShowsTheButtonsItHasReached) {
    struct Case {
        int level;
        std::set<std::string> shown;
    };
    const Case cases[] = {{6, {}},
                          {7, {"Single"}},
                          {11, {"Single"}},
                          {12, {"Single", "Row"}},
                          {17, {"Single", "Row", "Column"}},
                          {24, {"Single", "Row", "Column", "Rainbow"}},
                          {25, {"Single", "Row", "Column", "Rainbow", "Oven"}}};
    for (const Case& c : cases) {
        loader->level = c.level;
        Booster* b = AddBoosterBar();
        for (const char* name : {"Single", "Row", "Column", "Rainbow", "Oven"}) {
            Entity* button = b->entity()->FindChild(name);
            EXPECT_EQ(button->activeSelf(), c.shown.count(name) == 1) << "level " << c.level << " " << name;
            if (c.shown.count(name)) {
                EXPECT_EQ(button->FindChild("Amount")->GetComponent<UIText>()->text, "2");
            }
        }
        Destroy(b->entity());
        Frames(1);
    }
}

TEST_F(Boosters, ArmingDisablesTheOthersAndPressingAgainDisarms) {
    PlayWithBar(kCalm);
    bar->RowBoosterClick();
    EXPECT_EQ(board->booster, BOOSTER_TYPE::ROW_BREAKER);
    EXPECT_TRUE(bar->rowActive->activeSelf());
    EXPECT_FALSE(bar->singleBooster->interactable);
    EXPECT_TRUE(bar->rowBooster->interactable);
    bar->SingleBoosterClick();  // reached by a call, not a tap: still ignored
    EXPECT_EQ(board->booster, BOOSTER_TYPE::ROW_BREAKER);
    EXPECT_TRUE(bar->rowActive->activeSelf());
    bar->RowBoosterClick();
    EXPECT_EQ(board->booster, BOOSTER_TYPE::NONE);
    EXPECT_FALSE(bar->rowActive->activeSelf());
    EXPECT_TRUE(bar->singleBooster->interactable);
    EXPECT_EQ(data->rowBreaker, 2) << "arming costs nothing";

    // A busy board ignores the bar.
    board->lockSwap = true;
    bar->SingleBoosterClick();
    EXPECT_EQ(board->booster, BOOSTER_TYPE::NONE);
}

TEST_F(Boosters, SingleBreakerDestroysTheTouchedPieceAndTakesOneFromTheStock) {
    PlayWithBar(kCalm);
    Handle<Item> target = PieceAt(1, 1);
    bar->SingleBoosterClick();
    Tap(1, 1);
    EXPECT_TRUE(!target || target->destroying);
    EXPECT_EQ(Played("singleBooster"), 1u);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::NONE);
    EXPECT_EQ(data->singleBreaker, 1);
    EXPECT_EQ(bar->singleAmount->text, "1");
    UntilTurnEnds();
    EXPECT_FALSE(target);
    EXPECT_EQ(board->moveLeft, 10);
    EXPECT_EQ(board->score, 10) << "one piece at dropTime 1";
    // The stock was written to the save file at once.
    GameData::instance->LoadGameData();
    EXPECT_EQ(data->singleBreaker, 1);
}

TEST_F(Boosters, RowAndColumnBreakersClearTheirLineOneCellAtATime) {
    struct Case {
        bool row;
        std::vector<std::pair<int, int>> cleared;
    };
    for (const Case& c : {Case{true, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}}, Case{false, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}}}) {
        PlayWithBar(kCalm);
        std::vector<Handle<Item>> line;
        for (auto [i, j] : c.cleared) line.emplace_back(PieceAt(i, j));
        Handle<Item> spared = PieceAt(0, 3);
        if (c.row) bar->RowBoosterClick();
        else bar->ColumnBoosterClick();
        Tap(2, 1);
        EXPECT_EQ(Played(c.row ? "rowBooster" : "columnBooster"), 1u);
        // One cell every 0.1 s, in order.
        Seconds(0.12);
        EXPECT_TRUE(!line[0] || line[0]->destroying);
        EXPECT_TRUE(line[3] && !line[3]->destroying);
        UntilTurnEnds();
        for (const auto& h : line) EXPECT_FALSE(h);
        EXPECT_TRUE(spared) << "only the touched line goes";
        EXPECT_EQ(board->moveLeft, 10);
        Engine::ResetForTest();
        SetUp();
    }
}

TEST_F(Boosters, ColumnThroughARainbowAlsoClearsOneRandomColour) {
    PlayWithBar({"B G O P", "O @ B G", "G B P O", "P O G B"});
    bar->ColumnBoosterClick();
    Tap(0, 1);
    Seconds(0.12);  // the rainbow is the second cell down
    ASSERT_FALSE(board->sameColorList.empty());
    int color = board->sameColorList.front()->color;
    std::vector<Handle<Item>> sameColour;
    for (const auto& h : Pieces())
        if (h && h->color == color && h->node->j != 1) sameColour.push_back(h);
    EXPECT_FALSE(sameColour.empty());
    UntilTurnEnds();
    for (const auto& h : sameColour)
        EXPECT_FALSE(h) << "every piece of colour " << color << " went; left " << (h ? h->node->i : -1) << ","
                        << (h ? h->node->j : -1) << " " << (h ? ToInt(h->type) : -1);
}

TEST_F(Boosters, CollectiblesIgnoreTheLineBoostersAndKeepThemArmed) {
    PlayWithBar({"B G O P", "O L1 B G", "G B P O", "P O G B"});
    bar->RowBoosterClick();
    Tap(1, 1);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::ROW_BREAKER);
    EXPECT_FALSE(board->lockSwap);
    EXPECT_EQ(data->rowBreaker, 2);
    EXPECT_EQ(Played("rowBooster"), 0u);
}

TEST_F(Boosters, RainbowBoosterTakesOnlyPlainCookiesAndClearsTheirColour) {
    PlayWithBar({"B| G O P", "O M B G", "g2 K1 P O", "P O G B"});
    bar->RainbowBoosterClick();
    for (auto [i, j] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 0}, std::pair{2, 1}}) {
        Tap(i, j);
        EXPECT_EQ(board->booster, BOOSTER_TYPE::RAINBOW_BREAKER) << i << "," << j;
        EXPECT_FALSE(board->lockSwap);
    }
    EXPECT_EQ(data->rainbowBreaker, 2);
    // On a blue cookie: every blue piece, the blue breaker and the blue rock candy included.
    std::vector<Handle<Item>> blue = {PieceAt(0, 0), PieceAt(1, 2), PieceAt(2, 1), PieceAt(3, 3)};
    Tap(1, 2);
    EXPECT_EQ(Played("rainbowBooster"), 1u);
    EXPECT_EQ(data->rainbowBreaker, 1);
    UntilTurnEnds();
    for (const auto& h : blue) EXPECT_FALSE(h);
    EXPECT_EQ(board->moveLeft, 10);
}

TEST_F(Boosters, OvenSwapsOppositeCornersWithoutAMatch) {
    PlayWithBar(kCalm);
    Handle<Item> a = PieceAt(0, 0), b = PieceAt(3, 3);
    bar->OvenBoosterClick();
    Tap(0, 0);
    EXPECT_EQ(board->ovenTouchItem.get(), a.get());
    EXPECT_TRUE(At(0, 0)->ovenActive);
    Tap(3, 3);
    EXPECT_TRUE(At(3, 3)->ovenActive) << "both cells glow while the pieces cross";
    EXPECT_EQ(Played("ovenBooster"), 1u);
    UntilTurnEnds();
    EXPECT_EQ(PieceAt(0, 0), b.get());
    EXPECT_EQ(PieceAt(3, 3), a.get());
    EXPECT_EQ(a->entity()->parent(), At(3, 3)->entity()) << "the pieces live under their new cells";
    EXPECT_FALSE(At(0, 0)->ovenActive);
    EXPECT_FALSE(At(3, 3)->ovenActive);
    EXPECT_FALSE(board->ovenTouchItem);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::NONE);
    EXPECT_EQ(data->ovenBreaker, 1);
    EXPECT_EQ(board->moveLeft, 10);
}

TEST_F(Boosters, OvenChoiceIsTakenBackByATapOrByDisarming) {
    PlayWithBar(kCalm);
    bar->OvenBoosterClick();
    Tap(1, 1);
    Tap(1, 1);  // the same piece again
    EXPECT_FALSE(board->ovenTouchItem);
    EXPECT_FALSE(At(1, 1)->ovenActive);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::OVEN_BREAKER) << "the oven stays armed";
    EXPECT_EQ(data->ovenBreaker, 2);

    Tap(2, 2);
    bar->OvenBoosterClick();  // disarm with a piece chosen
    Frames(1);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::NONE);
    EXPECT_FALSE(board->ovenTouchItem);
    EXPECT_FALSE(At(2, 2)->ovenActive);
    EXPECT_EQ(data->ovenBreaker, 2);
    // Armed again, the next tap starts a fresh choice.
    bar->OvenBoosterClick();
    Tap(0, 0);
    EXPECT_EQ(board->ovenTouchItem.get(), PieceAt(0, 0));
}

TEST_F(Boosters, OvenSwapMatchesScoreNothingInTheFirstStep) {
    // Taking the green piece at (0, 2) to (3, 3) lines up three blue on the top row.
    PlayWithBar({"B B G P", "O P O G", "G O P O", "P G O B"});
    std::vector<Handle<Item>> run = {PieceAt(0, 0), PieceAt(0, 1), PieceAt(3, 3)};
    bar->OvenBoosterClick();
    Tap(0, 2);
    Tap(3, 3);
    for (int f = 0; f < 600 && std::any_of(run.begin(), run.end(), [](const Handle<Item>& h) { return bool(h); }); ++f)
        Frames(1);
    EXPECT_EQ(board->score, 0) << "the oven's first cascade step counts from 0";
    UntilTurnEnds();
    EXPECT_EQ(board->moveLeft, 10);
}

TEST_F(Boosters, EmptyStockOffersThePurchaseAndBuyingArmsIt) {
    data->rowBreaker = 0;
    data->playerCoin = 1000;
    configure->rowBreakerCost1 = 100;
    configure->rowBreakerCost2 = 250;
    PlayWithBar(kCalm);
    bar->RowBoosterClick();
    EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
    Entity* dialog = Find("RowBoosterPopup(Clone)");
    ASSERT_TRUE(dialog);
    Frames(1);
    auto* popup = dialog->GetComponent<UIBoosterPopup>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->cost1->text, "100");
    EXPECT_EQ(popup->cost2->text, "250");

    popup->BuyButtonClick(2);
    popup->BuyButtonClick(2);  // a second tap inside a second is ignored
    EXPECT_EQ(data->playerCoin, 750);
    EXPECT_EQ(data->rowBreaker, 10);
    EXPECT_EQ(Played("coinPay"), 1u);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::ROW_BREAKER);
    EXPECT_EQ(bar->rowAmount->text, "10");
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
    Seconds(1);
    EXPECT_FALSE(Find("RowBoosterPopup(Clone)")) << "the dialog closed";
}

TEST_F(Boosters, NotEnoughCoinsBuysNothingAndClosingGivesTheBoardBack) {
    data->singleBreaker = 0;
    data->playerCoin = 50;
    configure->singleBreakerCost1 = 80;
    PlayWithBar(kCalm);
    bar->SingleBoosterClick();
    Entity* dialog = Find("SingleBoosterPopup(Clone)");
    ASSERT_TRUE(dialog);
    Frames(1);
    auto* popup = dialog->GetComponent<UIBoosterPopup>();
    popup->BuyButtonClick(1);
    EXPECT_EQ(data->playerCoin, 50);
    EXPECT_EQ(data->singleBreaker, 0);
    EXPECT_TRUE(engine::Find("ShopPopupPlay(Clone)")) << "the play scene's coin shop opens instead";
    EXPECT_EQ(board->booster, BOOSTER_TYPE::NONE);
    popup->CloseButtonClick();
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
}

TEST_F(Boosters, PreLevelBoostersApplyWhileTheBoardIsBuilt) {
    data->beginFiveMoves = data->beginRainbow = data->beginBombBreaker = 2;
    configure->beginFiveMoves = configure->beginRainbow = configure->beginBombBreaker = true;
    configure->plusMoves = 5;
    LevelPicture p;
    p.items = kCalm;
    Play(p, 10);
    EXPECT_EQ(Count(ITEM_TYPE::COOKIE_RAINBOW), 1);
    int bombs = 0;
    for (const auto& h : Pieces()) bombs += h && Item::IsBombBreaker(h->type);
    EXPECT_EQ(bombs, 1) << "two different cookies";
    EXPECT_EQ(board->moveLeft, 15);
    EXPECT_EQ(data->beginFiveMoves, 1);
    EXPECT_EQ(data->beginRainbow, 1);
    EXPECT_EQ(data->beginBombBreaker, 1);
    EXPECT_FALSE(configure->beginRainbow);
    EXPECT_FALSE(configure->beginBombBreaker);
}

// ---- bots -----------------------------------------------------------------------------------------

TEST(BoostersPlayedByBots, BotsReachEveryBoosterThroughTheBar) {
    DataFolder folder;
    std::set<std::string> heard;
    // Which booster a random bot taps is chance; ten games give every one of them its turn.
    for (uint64_t seed = 1; seed <= 10 && heard.size() < 5; ++seed) {
        SetUpBotWorld();
        BotGame game = PlayWithBot(std::string(BAKESHOP_TEST_DIR) + "/fixtures/levels/boosters/all_boosters.json", 30,
                                   "random", seed, "", 1800, false, BotStock::Each(2));
        EXPECT_TRUE(game.result == "won" || game.result == "lost") << "seed " << seed << ": " << game.result;
        EXPECT_FALSE(game.counterLeak);
        for (const auto& [frame, clip] : Audio::PlayedLog())
            for (const char* b : {"singleBooster", "rowBooster", "columnBooster", "rainbowBooster", "ovenBooster"})
                if (clip == std::string("Sounds/") + b) heard.insert(b);
    }
    Engine::ResetForTest();
    EXPECT_EQ(heard.size(), 5u);
}

// A booster can be armed with the taps that were to finish it lost: the board began a reshuffle
// as the button went down, and took no touch until it was done. A bot then finishes the booster
// with taps, as a player would, instead of dragging swaps that the armed booster swallows.
TEST_F(Boosters, ABotFinishesABoosterItFindsArmed) {
    struct Case {
        const char* name;
        void (*click)(Booster&);
        bool ovenChoiceMade;
        int GameData::*stock;
    };
    const Case cases[] = {
        {"single", [](Booster& b) { b.SingleBoosterClick(); }, false, &GameData::singleBreaker},
        {"row", [](Booster& b) { b.RowBoosterClick(); }, false, &GameData::rowBreaker},
        {"column", [](Booster& b) { b.ColumnBoosterClick(); }, false, &GameData::columnBreaker},
        {"rainbow", [](Booster& b) { b.RainbowBoosterClick(); }, false, &GameData::rainbowBreaker},
        {"oven", [](Booster& b) { b.OvenBoosterClick(); }, false, &GameData::ovenBreaker},
        {"oven with its first piece chosen", [](Booster& b) { b.OvenBoosterClick(); }, true, &GameData::ovenBreaker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ResetForTest();
        SetUp();
        PlayWithBar(kCalm);
        c.click(*bar);
        if (c.ovenChoiceMade) Tap(1, 1);
        ASSERT_NE(board->booster, BOOSTER_TYPE::NONE);
        auto* bot = CreateObject("AutoplayBot")->AddComponent<AutoplayBot>();
        bot->quitAtEnd = false;
        bot->boosterEvery = 0;
        int drags = 0;
        Input::SetObserver([&drags](uint64_t, const InputEvent& e) { drags += e.type == InputEvent::Type::PointerMove; });
        for (int f = 0; f < 60 * 10 && board->booster != BOOSTER_TYPE::NONE && !bot->finished; ++f) Frames(1);
        Input::SetObserver(nullptr);
        EXPECT_EQ(board->booster, BOOSTER_TYPE::NONE) << "the booster is still armed";
        EXPECT_EQ(drags, 0) << "the bot dragged a swap while the booster was armed";
        EXPECT_EQ(data->*c.stock, 1) << "the booster was used once";
        EXPECT_EQ(board->moveLeft, 10);
        EXPECT_FALSE(bot->finished) << bot->result << " " << bot->reason;
    }
}

// A dialog's dim takes every touch on the interface, a clear one too (the praise after a cascade
// shows one). A bot's tap on a booster button behind it would not arm the booster, and the piece
// tap meant for the booster would choose that piece for tap-then-tap, turning the bot's next swap
// into a different one. The bot leaves the boosters alone until the dim is gone.
TEST_F(Boosters, ABotTapsNoBoosterBehindADialogsDim) {
    PlayWithBar({"B B G B", "O P O G", "G O P O", "P G B P"});  // one swap makes a run: (0,2) with (0,3)
    // The buttons answer taps, as the level scene wires them.
    bar->singleBooster->AddListener([this] { bar->SingleBoosterClick(); });
    bar->rowBooster->AddListener([this] { bar->RowBoosterClick(); });
    bar->columnBooster->AddListener([this] { bar->ColumnBoosterClick(); });
    bar->rainbowBooster->AddListener([this] { bar->RainbowBoosterClick(); });
    bar->ovenBooster->AddListener([this] { bar->OvenBoosterClick(); });
    Entity* dialog = CreateObject("Dialog", Find("Canvas"));
    dialog->AddComponent<Popup>()->AddBackground();
    auto* bot = CreateObject("AutoplayBot")->AddComponent<AutoplayBot>();
    bot->quitAtEnd = false;
    bot->boosterEvery = 1;  // a booster at every turn it may
    auto stock = [this] {
        return data->singleBreaker + data->rowBreaker + data->columnBreaker + data->rainbowBreaker + data->ovenBreaker;
    };
    bool chosen = false;
    for (int f = 0; f < 60 * 5 && board->moveLeft == 10 && !bot->finished; ++f) {
        Frames(1);
        chosen = chosen || board->tapSelected;
    }
    EXPECT_FALSE(chosen) << "a piece was chosen for tap-then-tap";
    EXPECT_EQ(board->booster, BOOSTER_TYPE::NONE);
    EXPECT_EQ(stock(), 10) << "a booster was used through the dim";
    EXPECT_LT(board->moveLeft, 10) << "the bot did not swap instead";
    EXPECT_FALSE(bot->finished) << bot->result << " " << bot->reason;

    Destroy(Find("PopupBackground"));
    for (int f = 0; f < 60 * 10 && stock() == 10 && !bot->finished; ++f) Frames(1);
    EXPECT_LT(stock(), 10) << "with the dim gone the bot uses its boosters again";
    EXPECT_FALSE(bot->finished) << bot->result << " " << bot->reason;
}
