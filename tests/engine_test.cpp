// The engine seam: routines, frame order, handles, tweens, resources, preferences and hit tests.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "EngineFixture.h"

using namespace engine;

namespace {

// Appends one line per Update, so a test can read the order of updates against other logged steps.
// The log pointer has to be set before the component's first Update, which uses it unchecked.
struct Trace : Component {
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("update"); }
};

// Records the frame on which each step of a routine ran.
struct Stepper : Component {
    std::vector<uint64_t> frames;
    // Copied into the Guard when Forever's body begins, so it has to be set before that routine is
    // started; a later change would not reach the Guard.
    bool* destroyedFlag = nullptr;
    // Lives inside the coroutine's own frame. Forever's loop has no exit, so the destructor can
    // run only when the suspended frame itself is destroyed, which is how a test sees that the
    // engine freed it.
    struct Guard {
        bool* flag;
        ~Guard() {
            if (flag) *flag = true;
        }
    };
    // The body runs up to its first co_await inside StartRoutine, so the first entry is the
    // starting frame and the second the frame on which the wait ended. Their difference is the
    // length of the wait in frames.
    Routine WaitHalfSecond() {
        frames.push_back(Time::frameCount());
        co_await Wait(0.5f);
        frames.push_back(Time::frameCount());
    }
    Routine EndOfFrames(std::vector<std::string>* log) {
        for (;;) {
            co_await EndOfFrame();
            log->push_back("end");
        }
    }
    Routine Forever() {
        Guard g{destroyedFlag};
        for (;;) {
            co_await NextFrame();
            frames.push_back(Time::frameCount());
        }
    }
    Routine Child() {
        co_await Wait(0.1f);
        frames.push_back(Time::frameCount());
    }
    // Adds 1000 to its own entry so that it can't be mistaken for the child's in the shared
    // vector: frame 6 is logged as 6 by Child and as 1006 here.
    Routine Parent() {
        co_await StartRoutine(Child());
        frames.push_back(Time::frameCount() + 1000);
    }
};

}  // namespace

TEST_F(EngineTest, RoutineWaitResumesOnTheFrameItsTimeIsReached) {
    // Each frame is 1/60 s, so three frames give 0.05 s. Starting away from zero checks that the
    // wait counts from the moment the routine began and not from the start of the clock: it ends
    // at 0.55 s, on frame 33.
    Frames(3);  // start mid-run: game time 0.05
    auto* s = CreateObject("o")->AddComponent<Stepper>();
    s->StartRoutine(s->WaitHalfSecond());
    // One entry before any further frame has run: starting a routine runs it at once up to its
    // first wait.
    ASSERT_EQ(s->frames.size(), 1u);
    // 29 frames are 29/60 = 0.483 s, one frame short of the 0.5 s wait; the next frame makes it
    // 30/60.
    Frames(29);
    EXPECT_EQ(s->frames.size(), 1u) << "0.483 s have passed, the wait is not over";
    Frames(1);
    ASSERT_EQ(s->frames.size(), 2u);
    EXPECT_EQ(s->frames[1] - s->frames[0], 30u);
}

TEST_F(EngineTest, AwaitingAnotherRoutineResumesAfterItEnds) {
    auto* s = CreateObject("o")->AddComponent<Stepper>();
    s->StartRoutine(s->Parent());
    Frames(12);
    // Two entries in this order show that the parent stayed suspended while the child waited,
    // since both push to the same vector.
    ASSERT_EQ(s->frames.size(), 2u);
    EXPECT_EQ(s->frames[0], 6u);            // child: 0.1 s after frame 0
    EXPECT_GE(s->frames[1], 1000u + 6u);    // parent only after the child
}

TEST_F(EngineTest, EndOfFrameRunsAfterEveryUpdate) {
    std::vector<std::string> log;
    Entity* o = CreateObject("o");
    o->AddComponent<Trace>()->log = &log;
    auto* s = o->AddComponent<Stepper>();
    s->StartRoutine(s->EndOfFrames(&log));
    Frames(3);
    // The vector is compared whole, so a missing, doubled or swapped step in any of the three
    // frames fails the test.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "end", "update", "end", "update", "end"}));
}

TEST_F(EngineTest, DestroyEndsRoutinesAndEmptiesHandlesAtTheEndOfTheFrame) {
    bool routineDestroyed = false;
    Entity* o = CreateObject("piece");
    Entity* child = CreateObject("child", o);
    auto* s = o->AddComponent<Stepper>();
    // Set ahead of StartRoutine, because the routine copies the pointer as soon as it begins.
    s->destroyedFlag = &routineDestroyed;
    s->StartRoutine(s->Forever(), "forever");
    // Handles to the parent, its child and a component are taken while all are alive, so that one
    // Destroy call can be checked against three kinds of dependants.
    Handle<Entity> ho(o), hc(child);
    Handle<Stepper> hs(s);
    Frames(2);
    // Forever logs after each NextFrame and not on its start, so two frames give two entries.
    ASSERT_EQ(s->frames.size(), 2u);

    Destroy(o);
    EXPECT_TRUE(ho) << "a destroyed object stays readable until the end of the frame";
    // Finishing this frame is what carries out the destruction. From here on o, child and s are
    // dangling pointers, and only the handles may be asked about them.
    Frames(1);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hc) << "children go with their parent";
    EXPECT_FALSE(hs) << "component handles empty too";
    EXPECT_TRUE(routineDestroyed) << "the routine's frame was destroyed";
    EXPECT_EQ(Find("piece"), nullptr);

    // The slot is reused by a new object; the old handle must stay empty.
    Entity* reuse = CreateObject("new");
    // Asked again after a new object exists: a handle that remembered nothing but its slot would
    // now answer with the new object.
    EXPECT_FALSE(ho);
    EXPECT_TRUE(Handle<Entity>(reuse));
}

TEST_F(EngineTest, StopRoutineByName) {
    auto* s = CreateObject("o")->AddComponent<Stepper>();
    s->StartRoutine(s->Forever(), "forever");
    Frames(2);
    s->StopRoutine("forever");
    Frames(3);
    // Still the two entries from before the stop, although three more frames ran.
    EXPECT_EQ(s->frames.size(), 2u);
    // The stopped routine has to leave the scheduler too, not just stay suspended in it.
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(EngineTest, EasingCurves) {
    // The points are picked where curves differ. The Back curves leave the 0..1 range: OutBack at
    // 0.5 is 1 - 2.70158/8 + 1.70158/4 = 1.0876975, and InBack mirrors it as 1 - 1.0876975 =
    // -0.0876975. OutExpo at 0 and OutElastic at 1 check that the ends are exact to the tolerance.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutSine, 1.0f, 1.0f},
        {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutSine, 0.5f, 0.5f},    {Ease::OutExpo, 0.0f, 0.0f},     {Ease::OutElastic, 1.0f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f) << static_cast<int>(c.ease);
    EXPECT_EQ(EaseFromName("easeOutBack"), Ease::OutBack);
    // An unknown name falls back to Linear instead of failing.
    EXPECT_EQ(EaseFromName("no such curve"), Ease::Linear);
}

TEST_F(EngineTest, TweenCallbacksAndTiming) {
    Entity* o = CreateObject("o");
    std::vector<uint64_t> started, completed;
    // In frames: the delay of 0.25 s takes 15, the move of 0.5 s another 30, so the start falls on
    // frame 15, the middle on 30 and the end on 45.
    Tweens::MoveTo(o, {6, 0, 0}, 0.5f)
        .SetDelay(0.25f)
        .OnStart([&] { started.push_back(Time::frameCount()); })
        .OnComplete([&] { completed.push_back(Time::frameCount()); });
    EXPECT_TRUE(started.empty()) << "the start callback never runs inside the creating call";
    Frames(14);
    EXPECT_TRUE(started.empty());
    Frames(1);  // 0.25 s
    EXPECT_EQ(started, std::vector<uint64_t>{15});
    // The start callback and the first position belong to the same frame: the delay has just run
    // out and no part of the move has passed.
    EXPECT_FLOAT_EQ(o->position().x, 0.0f);
    Frames(15);  // halfway
    EXPECT_NEAR(o->position().x, 3.0f, 1e-3f);
    Frames(15);
    EXPECT_EQ(completed, std::vector<uint64_t>{45});
    EXPECT_FLOAT_EQ(o->position().x, 6.0f);
    // Runs past the end to show that the completion callback fires once and is not repeated.
    Frames(5);
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(EngineTest, TweenStopsWithItsObjectOrByName) {
    Entity* a = CreateObject("a");
    Entity* b = CreateObject("b");
    int completions = 0;
    // Both tweens last 60 frames and are cut off after 10 in different ways: this one by
    // destroying its object, the other by its name. Neither way may count as a completion.
    Tweens::ScaleTo(a, {2, 2, 2}, 1.0f).OnComplete([&] { ++completions; });
    Tweens::RotateTo(b, 90, 1.0f).SetName("spin").OnComplete([&] { ++completions; });
    Frames(10);
    Destroy(a);
    Tweens::Stop(b, "spin");
    // 80 frames in all, well past the 60 that either tween needed, so a survivor would have
    // completed by now.
    Frames(70);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::Count(), 0u);
    // The stopped rotation stays where it was, about a sixth of the way, and doesn't jump to its
    // target.
    EXPECT_LT(b->localRotation, 90.0f);
}

TEST_F(EngineTest, PingPongLoopComesBack) {
    Entity* o = CreateObject("o");
    // The loop count is in legs, not round trips: the first 30 frames go out to 1, the next 30
    // come back to 0, and then the tween is gone.
    Tweens::MoveLocalTo(o, {1, 0, 0}, 0.5f).SetLoops(LoopType::PingPong, 2);
    Frames(30);
    EXPECT_NEAR(o->localPosition.x, 1.0f, 1e-3f);
    Frames(30);
    EXPECT_NEAR(o->localPosition.x, 0.0f, 1e-3f);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(EngineTest, MissingAndBrokenResourcesAreNull) {
    std::vector<std::string> lines;
    // The sink captures the local vector by reference, so it has to be removed before this test
    // returns.
    Log::SetSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Nothing/here"), nullptr);
    EXPECT_EQ(Spawn("Prefabs/Nothing/here"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("nothing"), nullptr);
    EXPECT_EQ(Resources::LoadAudio("Sounds/nothing"), nullptr);
    // A path that climbs out of the resource roots is answered like a missing file: no text and no
    // log line.
    EXPECT_FALSE(Resources::LoadText("../secrets", kAssetFile));
    EXPECT_TRUE(lines.empty()) << "a missing resource is not an error";

    EXPECT_EQ(Spawn("broken"), nullptr);
    // Put back before the ASSERT below, which returns from the test when it fails and would leave
    // the sink pointing at a dead vector.
    Log::SetSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("broken.json"), std::string::npos) << lines[0];
}

// A text asset is kept in memory only while its file is surely unchanged: the same file (device and
// inode), size and times, last changed well before it was read, since a change within the file
// system's clock tick can leave the times as they were.
TEST_F(EngineTest, AKeptTextIsTrustedOnlyWhileItsFileIsStillTheSame) {
    // The last two values are the modified and changed times in nanoseconds: both 5 s, while the
    // file is read at 10 s. That leaves 5 s between change and read, enough for the stamp to be
    // trusted.
    const FileStamp read{1, 2, 300, 5'000'000'000, 5'000'000'000};
    const int64_t second = 1'000'000'000, readAt = 10 * second;
    // Builds a stamp that differs from the base one in a single respect, so that each case fails
    // for the reason it names.
    auto with = [&](auto change) {
        FileStamp s = read;
        change(s);
        return s;
    };
    const struct {
        const char* what;
        FileStamp now;
        int64_t readAt;
        bool same;
    } cases[] = {
        {"untouched, changed seconds before the read", read, readAt, true},
        {"changed within a second before the read", read, read.changed + second / 2, false},
        {"changed after the read, same times", read, read.changed - 1, false},
        {"another size", with([](FileStamp& s) { s.size = 301; }), readAt, false},
        {"replaced by another file", with([](FileStamp& s) { s.inode = 3; }), readAt, false},
        {"another device", with([](FileStamp& s) { s.device = 9; }), readAt, false},
        {"written, its time set back by hand", with([&](FileStamp& s) { s.modified -= second, s.changed += second; }), readAt, false},
        {"touched", with([](FileStamp& s) { s.modified += 1; }), readAt, false},
    };
    // The stamps alone decide, together with the time of the read: the second and third cases pass
    // an unchanged stamp and still have to answer false.
    for (const auto& c : cases) EXPECT_EQ(StillTheSame(read, c.readAt, c.now), c.same) << c.what;

    // Read through the resources: a file that appears in an earlier root, is replaced or goes away
    // is read again at once.
    namespace fs = std::filesystem;
    // The process id keeps runs that go on at the same time out of each other's folders.
    const fs::path first = fs::temp_directory_path() / ("bakeshop-texts-" + std::to_string(::getpid()));
    const fs::path other = first.string() + "-b";
    for (const fs::path& root : {first, other}) fs::create_directories(root / "Notes");
    Resources::SetRoots({first, other});
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next load looks for it.
    auto write = [](const fs::path& file, const char* text) { std::ofstream(file, std::ios::trunc) << text; };
    write(other / "Notes" / "a.txt", "later");
    EXPECT_EQ(Resources::LoadText("Notes/a", kAssetFile).value_or(""), "later");
    // Loaded twice so that the second answer may come from memory; it must be the same text.
    EXPECT_EQ(Resources::LoadText("Notes/a", kAssetFile).value_or(""), "later");
    write(first / "Notes" / "a.txt", "first");
    EXPECT_EQ(Resources::LoadText("Notes/a", kAssetFile).value_or(""), "first") << "the earlier root answers";
    // Same length as the text it replaces, five bytes, so the size can't give the change away. The
    // rename puts another inode behind the same name.
    write(first / "Notes" / "b.txt", "FIRST");
    fs::rename(first / "Notes" / "b.txt", first / "Notes" / "a.txt");
    EXPECT_EQ(Resources::LoadText("Notes/a", kAssetFile).value_or(""), "FIRST") << "replaced by a rename";
    // The limit of 4 is below the 5 bytes of the text. It has to be checked on each request and
    // not only when the file is first read.
    EXPECT_FALSE(Resources::LoadText("Notes/a", FileKind{"note", 4})) << "a smaller limit holds for a kept text";
    fs::remove(first / "Notes" / "a.txt");
    // With the earlier root's file gone the search falls through to the second root, whose file
    // was never touched in between.
    EXPECT_EQ(Resources::LoadText("Notes/a", kAssetFile).value_or(""), "later");
    fs::remove(other / "Notes" / "a.txt");
    EXPECT_FALSE(Resources::LoadText("Notes/a", kAssetFile));
    for (const fs::path& root : {first, other}) fs::remove_all(root);
}

TEST_F(EngineTest, SpawnBuildsTheTemplateTree) {
    Entity* parent = CreateObject("Board");
    // The board sits at the origin, unscaled, so the position asked for reads back unchanged as
    // the world position.
    Entity* o = Spawn("piece", {1, 2, 0}, parent);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name, "piece(Clone)");
    EXPECT_EQ(o->parent(), parent);
    EXPECT_EQ(o->position(), Vector3(1, 2, 0));
    ASSERT_NE(o->FindChild("Shine"), nullptr);
    auto* r = o->GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->sprite);
    // A sprite's size in the world comes from its drawing: 100 SVG units make one world unit.
    EXPECT_FLOAT_EQ(r->BoundsSize().x, 1.0f);  // 100 SVG units
    EXPECT_EQ(r->sortingOrder, 2);
}

TEST_F(EngineTest, HitTestFindsTheTopCollider) {
    Entity* low = Spawn("piece", {0, 0, 0});
    Entity* high = Spawn("piece", {0.5f, 0, 0});
    // Lifts this piece above the other, which keeps the template's sorting order of 2.
    high->GetComponent<SpriteRenderer>()->sortingOrder = 5;
    struct Case {
        Vector3 point;
        Entity* expected;
    } cases[] = {{{-0.4f, 0, 0}, low}, {{0.25f, 0, 0}, high}, {{0.9f, 0.4f, 0}, high}, {{3, 3, 0}, nullptr}};
    for (const Case& c : cases) {
        Collider2D* hit = Physics2D::OverlapPoint(c.point);
        EXPECT_EQ(hit ? hit->entity() : nullptr, c.expected) << c.point.x << "," << c.point.y;
    }
    // Screen centre is the camera's position; 80 pixels per unit on a 720x1280 screen.
    Vector3 world = Camera::main().ScreenToWorldPoint({360 + 40, 640, 0});
    EXPECT_NEAR(world.x, 0.5f, 1e-5f);
    EXPECT_NEAR(world.y, 0.0f, 1e-5f);
}

// From the world into an object and back, however deep it sits under turned, stretched and moved
// parents, some of them unscaled (those skip their divisions).
TEST_F(EngineTest, APointGoesIntoAnObjectAtAnyDepthAndBack) {
    for (int depth : {1, 3, 16, 17, 40}) {
        SCOPED_TRACE(depth);
        // Drops the previous chain, so each depth starts from an empty world.
        Engine::ResetForTest();
        Entity* o = nullptr;
        for (int k = 0; k < depth; ++k) {
            o = CreateObject("level " + std::to_string(k), o);
            // Offsets, turns and scales repeat with periods 3, 2 and 4, so neighbouring levels
            // combine differently. At depth 40 the turns add up to 20 * (15 - 10) = 100 degrees
            // and 30 of the levels are stretched.
            o->localPosition = {0.5f * static_cast<float>(k % 3), -0.25f, 0};
            o->localRotation = k % 2 ? 15.0f : -10.0f;
            o->localScale = k % 4 == 0 ? Vector3{1, 1, 1} : Vector3{1.05f, 0.97f, 1};
        }
        const Vector3 world{2.5f, -1.25f, 0};
        // Going in undoes each level's move, turn and stretch from the outermost parent down; the
        // stretch is uneven, so undoing them in another order would not lead back to the same
        // point.
        const Vector3 local = o->InverseTransformPoint(world);
        const Vector3 back = o->TransformPoint(local);
        EXPECT_NEAR(back.x, world.x, 1e-3f);
        EXPECT_NEAR(back.y, world.y, 1e-3f);
        // Setting a world position needs the same way into the parent's space, since only the
        // local position is stored on the object.
        o->SetPosition(world);
        EXPECT_NEAR(o->position().x, world.x, 1e-3f);
        EXPECT_NEAR(o->position().y, world.y, 1e-3f);
    }
}

TEST_F(EngineTest, ReparentingKeepsTheWorldPosition) {
    Entity* a = CreateObject("a");
    a->localPosition = {1, 1, 0};
    a->localScale = {2, 2, 1};
    Entity* b = CreateObject("b");
    b->localPosition = {3, -1, 0};
    // SetParent rewrites the local position to keep the object in place: x becomes (3 - 1) / 2 =
    // 1, with the parent at 1 and scaled by 2.
    b->SetParent(a);
    EXPECT_NEAR(b->position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(b->position().y, -1.0f, 1e-5f);
    EXPECT_NEAR(b->localPosition.x, 1.0f, 1e-5f);
}

TEST_F(EngineTest, PreferencesRoundTripAndInterruptedSaveKeepsTheOldFile) {
    namespace fs = std::filesystem;
    // Named after the process and emptied first, so that neither a parallel run nor leftovers can
    // supply a store.
    fs::path dir = fs::temp_directory_path() / ("bakeshop-prefs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string error;
    ASSERT_TRUE(Application::SetPersistentDataPath(dir, error)) << error;

    Preferences::Load();
    Preferences::SetInt("music_on", 1);
    Preferences::SetFloat("string_timer", 12.5f);
    Preferences::SetString("Next_claim_Time", "2026-12-23T10:00:00");
    Preferences::Save();
    // Loading again throws away what is in memory, so the checks below read what Save really
    // wrote.
    Preferences::Load();
    EXPECT_EQ(Preferences::GetInt("music_on"), 1);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("string_timer"), 12.5f);
    EXPECT_EQ(Preferences::GetString("Next_claim_Time"), "2026-12-23T10:00:00");
    EXPECT_EQ(Preferences::GetInt("string_timer", -1), -1) << "a float is not an int";
    EXPECT_FALSE(Preferences::HasKey("sound_on"));
    Preferences::DeleteKey("music_on");
    EXPECT_FALSE(Preferences::HasKey("music_on"));
    // Saved as 0 on purpose: the interrupted save below tries to write 7, and the fallback of -1
    // tells a kept 0 from a lost key.
    Preferences::SetInt("music_on", 0);
    Preferences::Save();

    // A crash after the temporary file is written but before the rename.
    SetBeforeRenameHookForTest([] { return false; });
    Preferences::SetInt("music_on", 7);
    Preferences::Save();
    SetBeforeRenameHookForTest(nullptr);
    // The 7 is still in memory after the failed save; only a fresh load shows what the file holds.
    Preferences::Load();
    EXPECT_EQ(Preferences::GetInt("music_on", -1), 0) << "the old file is intact";

    // A hand-edited store: an entry of an odd shape answers the fallback, never stops the game.
    std::ofstream(dir / "prefs.json") << R"({"a": {"type": 5, "value": 1}, "b": {"value": 1}, "c": 3,
        "d": {"type": "int"}, "e": {"type": "int", "value": "1"}, "f": {"type": "int", "value": 4}})";
    Preferences::Load();
    for (const char* key : {"a", "b", "c", "d", "e"}) EXPECT_EQ(Preferences::GetInt(key, -1), -1) << key;
    EXPECT_EQ(Preferences::GetInt("f", -1), 4);
    // A read answers what the store holds now, whatever was read before.
    const struct {
        const char* what;
        void (*change)();
        int asInt;
        float asFloat;
    } changes[] = {
        {"set again", [] { Preferences::SetInt("f", 5); }, 5, -1},
        {"set as a float", [] { Preferences::SetFloat("f", 2.5f); }, -1, 2.5f},
        {"deleted", [] { Preferences::DeleteKey("f"); }, -1, -1},
        {"set after its deletion", [] { Preferences::SetInt("f", 6); }, 6, -1},
        {"all deleted", [] { Preferences::DeleteAll(); }, -1, -1},
    };
    for (const auto& c : changes) {
        c.change();
        EXPECT_EQ(Preferences::GetInt("f", -1), c.asInt) << c.what;
        EXPECT_EQ(Preferences::GetFloat("f", -1), c.asFloat) << c.what;
        // Repeated because the first read, or the float read between, must not change what the
        // next one answers.
        EXPECT_EQ(Preferences::GetInt("f", -1), c.asInt) << c.what << ", read again";
    }

    // An unreadable store is kept aside and the game starts from defaults.
    std::ofstream(dir / "prefs.json") << "{not json";
    Preferences::Load();
    EXPECT_FALSE(Preferences::HasKey("music_on"));
    EXPECT_TRUE(fs::exists(dir / "prefs.json.unreadable-1"));
    // A second failure keeps the first one's copy.
    std::ofstream(dir / "prefs.json") << "[1]";
    Preferences::Load();
    EXPECT_TRUE(fs::exists(dir / "prefs.json.unreadable-2"));
    std::ifstream first(dir / "prefs.json.unreadable-1");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "{not json");
    fs::remove_all(dir);
}

// A backend that keeps files in memory (a browser page) copies them to lasting storage after each
// write: it must hear of every finished write, with the new file already in place, and of no
// abandoned one.
namespace afterwrite {
std::filesystem::path file;
std::vector<std::string> seen;
// Reads the real file at the moment of the call. Called before the rename, it would record the old
// content or the missing mark, so the recorded text proves the order. The hook takes no arguments,
// which is why its path and log live beside it.
void Record() { seen.push_back(ReadWholeFile(file).value_or("<missing>")); }
}  // namespace afterwrite

TEST_F(EngineTest, EveryFinishedWriteAndNoAbandonedOneReachesTheAfterWriteHook) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "bakeshop_after_write_test";
    fs::remove_all(dir);
    std::string error;
    ASSERT_TRUE(Application::SetPersistentDataPath(dir, error)) << error;
    afterwrite::file = dir / "prefs.json";
    // The log is global and outlives a test, so a repeated run would otherwise start with old
    // entries.
    afterwrite::seen.clear();
    SetAfterWriteHook(afterwrite::Record);

    Preferences::Load();
    Preferences::SetInt("music_on", 1);
    Preferences::Save();
    ASSERT_EQ(afterwrite::seen.size(), 1u);
    EXPECT_NE(afterwrite::seen[0].find("\"value\": 1"), std::string::npos) << "the new file is in place: " << afterwrite::seen[0];

    SetBeforeRenameHookForTest([] { return false; });
    Preferences::SetInt("music_on", 0);
    Preferences::Save();
    // Removed right after the save it was meant for; left in place it would abandon the writes
    // that follow.
    SetBeforeRenameHookForTest(nullptr);
    EXPECT_EQ(afterwrite::seen.size(), 1u) << "an abandoned write is not copied";

    // The parent folder doesn't exist, so the write fails before there is any file to rename, a
    // different path from the abandoned save above.
    EXPECT_FALSE(WriteFileAtomic(dir / "missing-folder" / "x", "y"));
    EXPECT_EQ(afterwrite::seen.size(), 1u) << "a failed write is not copied";
    // The hook stays set until it is replaced, and would go on recording the writes of later
    // tests.
    SetAfterWriteHook(nullptr);
    fs::remove_all(dir);
}

TEST_F(EngineTest, UnwritableDataFolderIsReported) {
    std::string error;
    // The proc file system takes no new folders, even from root, so this fails whoever runs the
    // test.
    EXPECT_FALSE(Application::SetPersistentDataPath("/proc/bakeshop-cannot-be-here", error));
    EXPECT_NE(error.find("/proc/bakeshop-cannot-be-here"), std::string::npos) << error;
}

TEST_F(EngineTest, RandomRangesAndSeeds) {
    // Equal seeds must give equal sequences, as long as both generators are asked the same things
    // in the same order.
    RandomGenerator a(42), b(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is left out for ints, so 3..7 gives 3, 4, 5 or 6. The flags check that
        // both ends really occur. The float range below may reach its upper bound.
        int x = a.Range(3, 7);
        EXPECT_EQ(x, b.Range(3, 7));
        ASSERT_GE(x, 3);
        ASSERT_LT(x, 7);
        sawLow |= x == 3;
        sawHigh |= x == 6;
        float f = a.Range(-1.0f, 1.0f);
        // The result is dropped but the draw is needed: without it b would fall one step behind a
        // and the ints would stop matching.
        b.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range answers its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST_F(EngineTest, ButtonClickNeedsPressAndReleaseOnIt) {
    Entity* canvas = CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    Entity* button = CreateObject("Button", canvas);
    button->localPosition = {100, 0, 0};
    button->AddComponent<UIRect>()->size = {200, 100, 0};
    button->AddComponent<UIImage>();
    int clicks = 0;
    button->AddComponent<UIButton>()->AddListener([&] { ++clicks; });
    // Canvas centre is screen (360, 640); the button spans x 360..560 on a 720x1280 screen.
    auto tap = [&](float downX, float upX) {
        Input::Queue({InputEvent::Type::PointerDown, downX, 640});
        Input::Queue({InputEvent::Type::PointerUp, upX, 640});
        Frames(2);
    };
    tap(460, 460);
    EXPECT_EQ(clicks, 1);
    tap(460, 100);  // dragged off before release
    EXPECT_EQ(clicks, 1);
    // Pressed outside and released on the button: the release alone is no click, so the count
    // stays where it was.
    tap(100, 460);
    EXPECT_EQ(clicks, 1);
}

namespace {

using ClockLog = std::vector<std::string>;

// Writes what happened, with the frame's number and its exact clock.
void Note(ClockLog& log, const std::string& what) {
    char clock[64];
    // The %a format prints a floating-point number in hexadecimal without rounding, so two log
    // lines are equal only if their clocks agree to the last bit.
    std::snprintf(clock, sizeof clock, " #%llu t=%a", static_cast<unsigned long long>(Time::frameCount()), Time::timeAsDouble());
    log.push_back(what + clock);
}
// Rounded decimal text could hide a small drift between two runs. In this form 0.1f reads
// 0x1.99999ap-4.
std::string Exactly(float v) {
    char text[48];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}
std::string At(const Entity* o) {
    char text[96];
    std::snprintf(text, sizeof text, "(%a, %a)", o->position().x, o->position().y);
    return text;
}

// A player of the clock: routines that wait and look at things half-way through their moves,
// tweens that start late, loop and end, a deadline kept by an Update, fixed steps.
struct Scripted : Component {
    ClockLog* log = nullptr;
    Handle<Entity> mover, looper, popup;
    double deadline = 1.37;
    bool met = false;
    int moving = 1;  // until the mover arrives
    void Update() override {
        // Uses the same comparison as NeedsFrameAt. If the two differed, the engine could pass
        // over the frame on which this would have acted. At 1/60 s a frame the deadline of 1.37 is
        // first reached on frame 83, at about 1.383 s.
        if (met || Time::timeAsDouble() < deadline) return;
        met = true;
        Note(*log, "deadline");
    }
    // Having an Update would otherwise hold the clock to the normal step; this leaves the choice
    // to the two methods below.
    bool NeedsEveryFrame() const override { return false; }
    bool NeedsFrameAt(const FrameAhead& frame) const override { return !met && frame.time >= deadline; }
    // Names its deadline: it is asked again only from then on.
    double QuietUntil(const FrameAhead&) const override { return met ? std::numeric_limits<double>::infinity() : deadline; }
    // Looks at the others in the middle of their moves: near 0.3 s, when the mover is 0.1 s past
    // its delay, and near 0.75 s, in the looper's third leg of 0.35 s. A run that passed frames
    // without bringing the positions up to date would log other numbers here.
    Routine Watch() {
        co_await Wait(0.1f);
        popup.get()->GetComponent<Animator>()->Play("open");
        co_await Wait(0.2f);
        Note(*log, "mover at " + At(mover.get()) + ", popup at scale " + Exactly(popup.get()->localScale.x));
        co_await Wait(0.45f);
        Note(*log, "looper at " + At(looper.get()));
        for (int i = 0; i < 3; ++i) co_await FixedStep();
        Note(*log, "three fixed steps, mover at " + At(mover.get()));
        co_await Wait(1.0f);
        Note(*log, "looper at " + At(looper.get()));
    }
    // The same wait for the mover, as a loop of waits and as one WaitWhile: they end together.
    Routine LookAgainAndAgain() {
        co_await Wait(0.05f);
        while (moving > 0) co_await Wait(0.1f);
        Note(*log, "the mover has arrived");
    }
    // The last argument is the interval between looks. Both routines look at 0.05 s, 0.15 s and so
    // on; the mover arrives at 0.2 + 1.1 = 1.3 s, so both notice it at the look near 1.35 s and
    // not at the arrival itself.
    Routine LookWhileMoving() {
        co_await Wait(0.05f);
        co_await WaitWhile(this, [](const Scripted& s) { return s.moving > 0; }, 0.1f);
        Note(*log, "the mover has arrived");
    }
};

// Plays on, passing quiet frames up to `passUntil`, until the clock reaches `end`; says how many
// frames were run.
uint64_t RunFramesUntil(headless::HeadlessPlatform& platform, double passUntil, double end) {
    // Callers set passUntil a little before end. The last stretch then goes at the normal step, so
    // a long jump can't carry the clock past the end and both kinds of run stop on the same frame.
    platform.SetFastForward(true, passUntil);
    uint64_t run = 0;
    while (Time::timeAsDouble() < end) {
        Engine::Frame(platform);
        // Counts calls of Frame. One call may move the clock over many quiet frames, so this can
        // be far below the frame number.
        ++run;
    }
    return run;
}

ClockLog PlayScript(headless::HeadlessPlatform& platform, bool passQuietFrames, uint64_t& framesRun) {
    // Both runs have to begin from the same empty world and clock for their logs to be comparable.
    Engine::ResetForTest();
    Engine::SetPassQuietFrames(passQuietFrames);
    // The script and the tween callbacks keep references to this local, so what they do has to be
    // over before the function returns. The mover ends at 1.3 s and the looper at 5 * 0.35 = 1.75
    // s, both ahead of the end at 3.0 s.
    ClockLog log;
    Entity* mover = CreateObject("mover");
    Entity* looper = CreateObject("looper");
    // A dialog's animation: on-request updates that add up frame times.
    Entity* popup = CreateObject("popup");
    Animator::State open;
    open.duration = 0.9f;
    open.animScale = true;
    open.scaleFrom = 0.2f;
    open.ease = Ease::OutBack;
    popup->AddComponent<Animator>()->states = {{"open", open}};
    auto* s = CreateObject("script")->AddComponent<Scripted>();
    s->log = &log;
    s->mover = mover;
    s->looper = looper;
    s->popup = popup;
    s->StartRoutine(s->Watch());
    s->StartRoutine(s->LookAgainAndAgain());
    s->StartRoutine(s->LookWhileMoving());
    // The callback below holds a handle and not the pointer, so it can check that the script still
    // exists before writing to it.
    Handle<Scripted> script(s);
    Tweens::MoveTo(mover, {3, 1, 0}, 1.1f).SetDelay(0.2f).SetEase(Ease::OutBack).OnComplete([&log, script] {
        Note(log, "moved");
        if (Scripted* played = script.get()) played->moving = 0;
    });
    Tweens::MoveLocalTo(looper, {0, 2, 0}, 0.35f).SetLoops(LoopType::PingPong, 5).OnComplete([&log] { Note(log, "looped"); });
    const uint64_t run = RunFramesUntil(platform, 2.9, 3.0);
    Note(log, "end, mover at " + At(mover) + ", looper at " + At(looper) + ", popup at scale " + Exactly(popup->localScale.x));
    framesRun = run;
    // The setting belongs to the engine, not to this run, so it is switched back on for whoever
    // comes next.
    Engine::SetPassQuietFrames(true);
    return log;
}

}  // namespace

TEST_F(EngineTest, FastForwardRunsOnlyFramesWhereSomethingHappensAndTheyGoAsWithEveryFrame) {
    uint64_t everyFrame = 0, passing = 0;
    const ClockLog wanted = PlayScript(platform, false, everyFrame);
    const ClockLog played = PlayScript(platform, true, passing);
    EXPECT_EQ(played, wanted);
    // Finds the first line by its beginning, since the frame number and clock follow the words.
    // The two waiting routines should write neighbouring lines, and as these include the clock,
    // equality means the same frame.
    const auto arrived = std::find_if(wanted.begin(), wanted.end(), [](const std::string& line) {
        return line.rfind("the mover has arrived", 0) == 0;
    });
    ASSERT_LT(arrived + 1, wanted.end());
    EXPECT_EQ(*arrived, *(arrived + 1)) << "a WaitWhile resumes where its loop of waits would";
    EXPECT_GE(everyFrame, 180u);
    EXPECT_LT(passing, everyFrame / 4) << passing << " frames run: frames in which only time passes are passed over";
    // Frames not run have to be counted as passed, one for one: of 180 frames with 40 run, 140
    // would be reported.
    EXPECT_EQ(Engine::FramesPassed(), everyFrame - passing);

    // A component that needs every frame holds the clock to the normal step.
    struct Busy : Component {
        void Update() override {}
    };
    Engine::ResetForTest();
    platform.SetFastForward(true);
    Tweens::MoveTo(CreateObject("mover"), {2, 0, 0}, 2.0f);
    CreateObject("busy")->AddComponent<Busy>();
    Frames(3);
    EXPECT_EQ(Time::frameCount(), 3u);
    EXPECT_EQ(Engine::FramesPassed(), 0u);
}

namespace {
// Tweens of several lengths, and the game sped up half-way through them (as a hurried play-out
// does): each tween's quiet frames were counted for the old frame length.
struct SpeedsUp : Component {
    Routine Later() {
        co_await Wait(0.55f);
        Time::SetScale(1.75);
    }
};

ClockLog PlaySpeedingUp(headless::HeadlessPlatform& platform, bool passQuietFrames, uint64_t& framesRun) {
    // The script leaves the time scale at 1.75 and nothing here sets it back, so the second run
    // relies on this reset for its normal speed.
    Engine::ResetForTest();
    Engine::SetPassQuietFrames(passQuietFrames);
    ClockLog log;
    Entity* slow = CreateObject("slow");
    Entity* late = CreateObject("late");
    Entity* pulse = CreateObject("pulse");
    // The three are spread around the change at 0.55 s: slow is in the middle of its move, late is
    // still in its delay until 0.7 s, and pulse is in the second of its six rounds.
    Tweens::MoveTo(slow, {3, 1, 0}, 1.3f).OnComplete([&log] { Note(log, "slow arrived"); });
    Tweens::ScaleTo(late, {2, 2, 2}, 0.4f).SetDelay(0.7f).OnStart([&log] { Note(log, "late started"); })
        .OnComplete([&log] { Note(log, "late grown"); });
    Tweens::MoveLocalTo(pulse, {0, 2, 0}, 0.3f).SetLoops(LoopType::Restart, 6).OnComplete([&log] { Note(log, "pulsed"); });
    auto* s = CreateObject("speeder")->AddComponent<SpeedsUp>();
    s->StartRoutine(s->Later());
    const uint64_t run = RunFramesUntil(platform, 2.4, 2.5);
    Note(log, "end, slow at " + At(slow) + ", late at scale " + Exactly(late->localScale.x) + ", pulse at " + At(pulse));
    framesRun = run;
    Engine::SetPassQuietFrames(true);
    return log;
}
}  // namespace

TEST_F(EngineTest, FastForwardEndsEveryTweenOnItsFrameWhenTheGameSpeedsUpOnTheWay) {
    uint64_t everyFrame = 0, passing = 0;
    const ClockLog wanted = PlaySpeedingUp(platform, false, everyFrame);
    const ClockLog played = PlaySpeedingUp(platform, true, passing);
    EXPECT_EQ(played, wanted);
    // Four callbacks and the closing line. This guards against two logs that agree merely because
    // the same event is missing from both.
    EXPECT_EQ(wanted.size(), 5u);
    EXPECT_LT(passing, everyFrame / 3) << passing << " of " << everyFrame << " frames run";
}

// A picture and a collider made while time is passed over have no Start to run: the frames after
// they appear are passed like any others. A component with a Start, or an Update, of its own is
// started in the next frame, as ever, before its first Update.
TEST_F(EngineTest, OnlyComponentsWithAStartOrAnUpdateHoldTheNextFrame) {
    // Static because member functions of a local struct can't use the enclosing function's
    // ordinary locals. It is cleared by hand, as it outlives the test.
    static std::vector<std::string> log;
    log.clear();
    struct Starts : Component {
        void Start() override { log.push_back("start at " + std::to_string(Time::frameCount())); }
    };
    struct Updates : Component {
        // Gives up the claim on each frame, so that what holds the next frame is the pending first
        // Update alone.
        bool NeedsEveryFrame() const override { return false; }
        void Update() override {
            if (!seen) log.push_back("first update at " + std::to_string(Time::frameCount()));
            seen = true;
        }
        bool seen = false;
    };
    platform.SetFastForward(true);
    Tweens::MoveTo(CreateObject("mover"), {2, 0, 0}, 2.0f);  // the one event ahead: its end
    Frames(1);
    struct Case {
        const char* made;
        void (*add)(Entity*);
        bool holds;
    } cases[] = {
        {"a picture and a collider", [](Entity* o) {
             o->AddComponent<SpriteRenderer>()->SetSprite("red_square");
             o->AddComponent<Collider2D>()->size = {1, 1, 0};
         }, false},
        {"a component with a Start", [](Entity* o) { o->AddComponent<Starts>(); }, true},
        {"a component with an Update", [](Entity* o) { o->AddComponent<Updates>(); }, true},
    };
    for (const Case& c : cases) {
        // Each case compares the counters from before and after a single engine frame. A held
        // frame moves the number by exactly one and passes none; otherwise the passed count grows.
        const uint64_t frame = Time::frameCount(), passed = Engine::FramesPassed();
        log.clear();
        c.add(CreateObject(c.made));
        Frames(1);
        if (c.holds) {
            EXPECT_EQ(Time::frameCount(), frame + 1) << c.made;
            EXPECT_EQ(Engine::FramesPassed(), passed) << c.made;
            ASSERT_EQ(log.size(), 1u) << c.made;
            // Takes the number after the last space of the log line, so the same check serves both
            // the Start and the Update wording.
            EXPECT_EQ(log[0].substr(log[0].rfind(' ') + 1), std::to_string(frame + 1)) << c.made;
        } else {
            EXPECT_GT(Engine::FramesPassed(), passed) << c.made << " held the next frame";
        }
    }
    // The collider made without a start is still found by a touch.
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST_F(EngineTest, MaskedSpritesShowOnlyThroughTheMasksOfTheirTree) {
    Entity* board = CreateObject("Board");
    // Two cells side by side, spanning x from -0.5 to 0.5 and from 0.5 to 1.5.
    for (float x : {0.0f, 1.0f}) {
        Entity* cell = CreateObject("Mask", board);
        cell->localPosition = {x, 0, 0};
        cell->AddComponent<SpriteMask>()->size = {1, 1, 0};
    }
    auto piece = [&](Entity* parent, Vector3 at) {
        Entity* o = CreateObject("piece", parent);
        o->localPosition = at;
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite("red_square");
        r->maskInside = true;
        return o;
    };
    struct Case {
        Vector3 at;
        size_t draws;
    } cases[] = {
        {{0, 0, 0}, 1},     // inside one cell (it touches the next only along an edge)
        {{0.5f, 0, 0}, 2},  // across two cells: drawn once through each
        {{0, 2, 0}, 0},     // above the board: hidden
    };
    for (const Case& c : cases) {
        Entity* p = piece(board, c.at);
        size_t n = 0;
        // Counts the commands that draw a sprite. A piece at x = 0.5 spans 0 to 1, half in each
        // cell, and so gives two clipped commands.
        for (const DrawCommand& d : BuildDrawList()) n += d.sprite.sprite != nullptr;
        EXPECT_EQ(n, c.draws) << c.at.x << "," << c.at.y;
        for (const DrawCommand& d : BuildDrawList()) EXPECT_TRUE(d.sprite.clip);
        Destroy(p);
        // Destruction takes effect at the end of a frame; without this one the piece would still
        // be drawn in the next case.
        Frames(1);
    }
    // A masked sprite in another tree (a flying icon) is drawn whole.
    piece(nullptr, {0, 2, 0});
    // One command in all, although the board and its masks still exist: masks draw nothing
    // themselves, and don't reach sprites outside their tree.
    auto list = BuildDrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FALSE(list[0].sprite.clip);
}
