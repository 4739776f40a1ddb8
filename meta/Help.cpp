/*
 * Walks the player through the rows of kRows, one overlay at a time. Advance looks up the row for
 * the level in play, the step reached and the trigger, moves `step` on and spawns that row's
 * overlay under this object; Show, ShowOnMap and OnBoosterButton go through it. Hide,
 * HideOnSwapBack and SelfDisactive end the tutorial through SwitchOff, after which Running() gives
 * null. Awake has to claim `instance` before Start runs, because Start returns at once for a Help
 * that is not the shared one.
 */
#include "meta/Help.h"

#include <algorithm>
#include <initializer_list>

#include "match3/Board.h"
#include "match3/LevelLoader.h"
#include "progress/Configure.h"
#include "progress/GameData.h"

using namespace engine;

Handle<Help> Help::instance;

namespace {

// Every step of the tutorial. A row is shown when its trigger comes at its level while the
// tutorial stands at `after` - 1; the step then becomes `after`.
struct Row {
    int level;
    int after;
    Help::Trigger trigger;
    // Kept as a function and called in Advance, so the path is worked out when the step is shown,
    // not when the table is built.
    std::string (*path)();
    const char* name;
};

using T = Help::Trigger;
// Rows are found by their values, not their position. Within a level `after` counts up by one from
// 1: a gap would leave the later steps out of reach, because `step` only takes values that stand
// in a row.
const Row kRows[] = {
    {1, 1, T::SHOW, Configure::Level1Step1, "Level 1 Step 1"},
    {1, 2, T::NEXT_BUTTON, Configure::Level1Step2, "Level 1 Step 2"},
    {1, 3, T::SHOW, Configure::Level1Step3, "Level 1 Step 3"},
    {2, 1, T::SHOW, Configure::Level2Step1, "Level 2 Step 1"},
    {2, 2, T::SHOW, Configure::Level2Step2, "Level 2 Step 2"},
    {2, 3, T::SHOW, Configure::Level2Step3, "Level 2 Step 3"},
    {3, 1, T::SHOW, Configure::Level3Step1, "Level 3 Step 1"},
    {3, 2, T::SHOW, Configure::Level3Step2, "Level 3 Step 2"},
    {3, 3, T::SHOW, Configure::Level3Step3, "Level 3 Step 3"},
    {3, 4, T::SHOW, Configure::Level3Step4, "Level 3 Step 4"},
    {3, 5, T::SHOW, Configure::Level3Step5, "Level 3 Step 5"},
    {4, 1, T::SHOW, Configure::Level4Step1, "Level 4 Step 1"},
    {4, 2, T::SHOW, Configure::Level4Step2, "Level 4 Step 2"},
    {4, 3, T::SHOW, Configure::Level4Step3, "Level 4 Step 3"},
    {5, 1, T::SHOW, Configure::Level5Step1, "Level 5 Step 1"},
    {5, 2, T::SHOW, Configure::Level5Step2, "Level 5 Step 2"},
    {6, 1, T::SHOW, Configure::Level6Step1, "Level 6 Step 1"},
    {7, 1, T::SHOW, Configure::Level7Step1, "Level 7 Step 1"},
    {7, 2, T::BOOSTER_BUTTON, Configure::Level7Step2, "Level 7 Step 2"},
    {9, 1, T::SHOW, Configure::Level9Step1, "Level 9 Step 1"},
    {12, 1, T::SHOW, Configure::Level12Step1, "Level 12 Step 1"},
    {12, 2, T::BOOSTER_BUTTON, Configure::Level12Step2, "Level 12 Step 2"},
    {13, 1, T::SHOW, Configure::Level13Step1, "Level 13 Step 1"},
    {13, 2, T::NEXT_BUTTON, Configure::Level13Step2, "Level 13 Step 2"},
    {15, 1, T::SHOW, Configure::Level15Step1, "Level 15 Step 1"},
    {15, 2, T::BOOSTER_BUTTON, Configure::Level15Step2, "Level 15 Step 2"},
    {16, 1, T::SHOW, Configure::Level16Step1, "Level 16 Step 1"},
    {18, 1, T::SHOW, Configure::Level18Step1, "Level 18 Step 1"},
    {18, 2, T::BOOSTER_BUTTON, Configure::Level18Step2, "Level 18 Step 2"},
    {25, 1, T::SHOW, Configure::Level25Step1, "Level 25 Step 1"},
    {25, 2, T::BOOSTER_BUTTON, Configure::Level25Step2, "Level 25 Step 2"},
    {31, 1, T::SHOW, Configure::Level31Step1, "Level 31 Step 1"},
    {61, 1, T::SHOW, Configure::Level61Step1, "Level 61 Step 1"},
    {76, 1, T::SHOW, Configure::Level76Step1, "Level 76 Step 1"},
    {10, 1, T::SHOW_ON_MAP, Configure::Level10BeginStep1, "Level 10 Begin Step 1"},
    {20, 1, T::SHOW_ON_MAP, Configure::Level20BeginStep1, "Level 20 Begin Step 1"},
    {23, 1, T::SHOW_ON_MAP, Configure::Level23BeginStep1, "Level 23 Begin Step 1"},
};

// At level 7 with step 1, BOOSTER_BUTTON finds the row whose `after` is 2, while SHOW finds
// nothing and gives null. The pointer leads into the constant table, so it stays valid.
const Row* FindRow(int level, int step, Help::Trigger trigger) {
    for (const Row& row : kRows)
        if (row.level == level && row.after == step + 1 && row.trigger == trigger) return &row;
    return nullptr;
}

bool OneOf(int level, std::initializer_list<int> levels) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

// A level the player has already finished shows no tutorial.
bool Finished(int level) {
    // Without progress data no level counts as finished, so the tutorial is shown.
    const GameData* data = GameData::instance.get();
    return data && data->HasFinished(level);
}

void StartBoardHint() {
    if (Entity* o = Find("Board"))
        if (Board* board = o->GetComponent<Board>()) board->Hint();
}

}  // namespace

// ---- the shared instance ----------------------------------------------------------------------

Help* Help::Running() {
    Help* h = instance.get();
    return h && h->IsRunning() ? h : nullptr;
}

bool Help::IsRunning() const { return help && entity()->activeInHierarchy(); }

int Help::Level() { return LevelLoader::instance ? LevelLoader::instance->level : 0; }

bool Help::HasStepsInPlay(int level) {
    // Levels 10, 20 and 23 have map rows only, so they give false here and Start switches their
    // play-scene Help off.
    return std::any_of(std::begin(kRows), std::end(kRows),
                       [level](const Row& row) { return row.level == level && row.trigger != Trigger::SHOW_ON_MAP; });
}

void Help::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    help = f.value("help", help);
    onMap = f.value("onMap", onMap);
}

void Help::Awake() {
    // The first Help keeps the shared place; a later one removes its own object and must not touch
    // the scene's lesson.
    if (instance && instance.get() != this) {
        Destroy(entity());
        return;
    }
    instance = this;
    SetOfScene(this);
    // A new scene starts with no finger on any overlay.
    if (Configure* settings = Configure::instance.get()) settings->touchIsSwallowed = false;
}

void Help::Start() {
    // The map's Help stays on: its rows are SHOW_ON_MAP, which HasStepsInPlay leaves out, so the
    // test below would end it.
    if (instance.get() != this || onMap) return;
    // Nothing to teach on this level: the board opens it with its idle hint as on any other.
    if (!HasStepsInPlay(Level())) SwitchOff();
}

void Help::OnDestroy() {
    // A duplicate turned away in Awake also comes through here and must not clear the registration
    // of the Help that is in use.
    if (instance.get() != this) return;
    instance.reset();
    SetOfScene(nullptr);
}

// ---- the steps --------------------------------------------------------------------------------

bool Help::Advance(Trigger trigger) {
    const Row* row = FindRow(Level(), step, trigger);
    if (!row) return false;
    // The step counts as taken even when the spawn fails, so a missing overlay does not hold the
    // tutorial at the same row. The previous overlay is only forgotten here, not hidden; callers
    // that replace one hide it themselves.
    step = row->after;
    current.reset();
    if (Entity* overlay = Spawn(row->path(), entity())) {
        overlay->name = row->name;
        overlay->localScale = Vector3::One();
        current = overlay;
    } else {
        Log::Info("Help: no overlay ", row->path(), " for ", row->name);
    }
    return true;
}

void Help::Show() {
    if (Finished(Level())) {
        StartBoardHint();
        SwitchOff();
        return;
    }
    Advance(Trigger::SHOW);
}

void Help::ShowOnMap() {
    // Unlike Show, this leaves the tutorial switched on when the level is finished.
    if (Finished(Level())) return;
    Advance(Trigger::SHOW_ON_MAP);
}

void Help::Hide() {
    const int level = Level();
    // Levels 16, 31, 61 and 76 are absent because SwitchOff below deactivates this object and
    // their overlay with it.
    if (OneOf(level, {1, 2, 3, 4, 5, 6, 7, 9, 12, 15, 18, 25}))
        if (Entity* overlay = current.get()) overlay->SetActive(false);
    // One-step levels end with the first swap; the booster levels once their booster is in use.
    if (OneOf(level, {6, 9, 16, 31, 61, 76}) || (OneOf(level, {7, 12, 15, 18, 25}) && step == 2)) {
        step = 0;
        SelfDisactive();
    }
}

void Help::HideOnSwapBack() {
    // On other levels a swap that goes back changes nothing in the tutorial.
    if (!OneOf(Level(), {2, 3})) return;
    step = 0;
    StartBoardHint();
    SwitchOff();
}

void Help::SelfDisactive() {
    StartBoardHint();
    SwitchOff();
}

void Help::OnBoosterButton() {
    // Hide has to come first, or it would act on the overlay Advance has just shown. On level 7
    // the press at step 1 hides the old overlay and brings step 2; another press at step 2 ends
    // the tutorial, and with `step` back at 0 Advance finds no BOOSTER_BUTTON row.
    Hide();
    Advance(Trigger::BOOSTER_BUTTON);
}

void Help::SwitchOff() {
    help = false;
    entity()->SetActive(false);
}
