// The frame's bookkeeping: start order, who may hold the clock, destroyed objects left as
// tombstones, and the recycling of objects, tweens and routine frames.
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Callback.h"
#include "engine/Pool.h"

using EngineFrame = EngineTest;

using namespace engine;

namespace {

using Lines = std::vector<std::string>;
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// Writes its object's name to a log when it starts or is destroyed (the log outlives the test's
// own teardown, which destroys what is left).
struct Recorder : Component {
    std::shared_ptr<Lines> log;
    void Start() override { log->push_back("start " + entity()->name); }
    void OnDestroy() override { log->push_back("destroy " + entity()->name); }
};

// Looks things up from inside the destroy pass (and reports to something that outlives it).
struct Probe {
    Entity* found = nullptr;
    std::vector<std::string> seen;
};
struct Prober : Component {
    std::string wanted;
    std::shared_ptr<Probe> probe = std::make_shared<Probe>();
    bool createOnDestroy = false;
    void OnDestroy() override {
        probe->found = Find(wanted);
        for (Entity* o : AllObjects()) probe->seen.push_back(o->name);
        if (createOnDestroy) CreateObject(wanted);
    }
};

struct Quiet : Component {
    void Update() override {}
    bool NeedsEveryFrame() const override { return false; }
};
struct Eager : Component {
    void Update() override {}
};
// Updated only on request; NeedsEveryFrame is never asked of it.
struct OnRequest : Component {
    static constexpr bool kUpdatesOnRequest = true;
    int updates = 0;
    void Go() { RequestUpdates(); }
    void Update() override { ++updates; }
};

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (Entity* o : AllObjects()) names.push_back(o->name);
    return names;
}

}  // namespace

TEST_F(EngineFrame, StartWaitsForAnInactiveObjectAndKeepsItsPlaceAheadOfLaterComponents) {
    auto log = std::make_shared<Lines>();
    Entity* first = CreateObject("first");
    first->AddComponent<Recorder>()->log = log;
    first->SetActive(false);  // awake, not started
    CreateObject("second")->AddComponent<Recorder>()->log = log;
    Frames(3);
    EXPECT_EQ(*log, (Lines{"start second"}));
    first->SetActive(true);
    CreateObject("third")->AddComponent<Recorder>()->log = log;
    Frames(2);
    EXPECT_EQ(*log, (Lines{"start second", "start first", "start third"}));
}

// A component that cannot start yet is not looked at every frame; whatever lets it start must
// still be noticed, and it starts the frame after, in its place among the others waiting.
TEST_F(EngineFrame, AWaitingComponentStartsTheFrameAfterWhateverLetsIt) {
    struct Case {
        const char* how;
        std::function<void(Entity* waiting, Recorder* component, Entity* parent)> hold, release;
    };
    const Case cases[] = {
        {"its object made active", [](Entity* o, Recorder*, Entity*) { o->SetActive(false); },
         [](Entity* o, Recorder*, Entity*) { o->SetActive(true); }},
        {"its parent made active", [](Entity*, Recorder*, Entity* parent) { parent->SetActive(false); },
         [](Entity*, Recorder*, Entity* parent) { parent->SetActive(true); }},
        {"moved from an inactive parent to the root",
         [](Entity*, Recorder*, Entity* parent) { parent->SetActive(false); },
         [](Entity* o, Recorder*, Entity*) { o->SetParent(nullptr); }},
        {"the component switched on", [](Entity*, Recorder* c, Entity*) { c->enabled = false; },
         [](Entity*, Recorder* c, Entity*) { c->enabled = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Engine::ResetForTest();
        auto log = std::make_shared<Lines>();
        Entity* parent = CreateObject("parent");
        Entity* early = CreateObject("early");
        early->AddComponent<Recorder>()->log = log;
        early->SetActive(false);  // awake, and waits ahead of the others
        Entity* waiting = CreateObject("waiting", parent);
        auto* component = waiting->AddComponent<Recorder>();
        component->log = log;
        Entity* late = CreateObject("late");
        late->AddComponent<Recorder>()->log = log;
        late->SetActive(false);
        c.hold(waiting, component, parent);
        Frames(1);
        CreateObject("unrelated")->AddComponent<Recorder>()->log = log;
        Frames(5);
        EXPECT_EQ(*log, (Lines{"start unrelated"})) << "nothing that waits has started";

        EXPECT_GT(Engine::PassQuietFrames(1.0 / 60, Time::timeAsDouble() + 0.1), 0u) << "nothing can start";
        c.release(waiting, component, parent);
        EXPECT_EQ(Engine::PassQuietFrames(1.0 / 60, Time::timeAsDouble() + 0.1), 0u)
            << "a start is due: the next frame is not passed over";
        Frames(1);
        EXPECT_EQ(*log, (Lines{"start unrelated", "start waiting"}));

        // Two let go in the same frame start in the order they awoke, not the order they were let go.
        Frames(3);
        late->SetActive(true);
        early->SetActive(true);
        Frames(1);
        EXPECT_EQ(*log, (Lines{"start unrelated", "start waiting", "start early", "start late"}));
    }
}

TEST_F(EngineFrame, OnlyComponentsThatMayNeedEveryFrameHoldTheClock) {
    // A far tween leaves frames to pass over.
    struct Case {
        const char* what;
        void (*build)();
        bool holds;
    };
    const Case cases[] = {
        {"nothing listed", [] {}, false},
        {"a quiet updater", [] { CreateObject("q")->AddComponent<Quiet>(); }, false},
        {"an eager updater", [] { CreateObject("e")->AddComponent<Eager>(); }, true},
        {"an eager updater, disabled", [] { CreateObject("e")->AddComponent<Eager>()->enabled = false; }, false},
        {"an eager updater on an inactive object",
         [] {
             Entity* o = CreateObject("e");
             o->AddComponent<Eager>();
             o->SetActive(false);
         },
         false},
        {"an eager updater under an inactive parent",
         [] {
             Entity* p = CreateObject("p");
             CreateObject("e", p)->AddComponent<Eager>();
             p->SetActive(false);
         },
         false},
        // An effect that plays adds up its frames: none of them is passed over.
        {"an on-request updater while it updates", [] { CreateObject("r")->AddComponent<OnRequest>()->Go(); },
         true},
        {"an on-request updater that stopped", [] { CreateObject("r")->AddComponent<OnRequest>(); }, false},
        // Copied from its template, as every effect is: a sparkle plays for half a second.
        {"an effect from a template while it plays", [] { Spawn("gem"); }, true},
        {"an eager updater destroyed",
         [] {
             Entity* o = CreateObject("e");
             o->AddComponent<Eager>();
             Destroy(o);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::ResetForTest();
        Tweens::MoveTo(CreateObject("far"), {1, 0, 0}, 5.0f);
        c.build();
        Frames(2);
        EXPECT_EQ(Engine::PassQuietFrames(1.0 / 60.0, kNoLimit) == 0, c.holds);
    }
    // Destroyed after it held the clock: the clock is free again.
    Engine::ResetForTest();
    Tweens::MoveTo(CreateObject("far"), {1, 0, 0}, 5.0f);
    Entity* eager = CreateObject("e");
    eager->AddComponent<Eager>();
    Frames(1);
    EXPECT_EQ(Engine::PassQuietFrames(0.01, kNoLimit), 0u);
    Destroy(eager);
    Frames(1);
    EXPECT_GT(Engine::PassQuietFrames(0.01, kNoLimit), 0u);
}

TEST_F(EngineFrame, OnRequestUpdatesStillRunEveryFrameWhileListed) {
    auto* r = CreateObject("r")->AddComponent<OnRequest>();
    Frames(2);
    EXPECT_EQ(r->updates, 0);
    r->Go();
    Frames(3);
    EXPECT_EQ(r->updates, 3);
}

TEST_F(EngineFrame, DestroyGoesChildrenFirstAndLeavesTheOthersInCreationOrder) {
    auto log = std::make_shared<Lines>();
    Entity* a = CreateObject("a");
    Entity* b = CreateObject("b", a);
    Entity* c = CreateObject("c", a);
    Entity* d = CreateObject("d");
    Entity* e = CreateObject("e");
    for (Entity* o : {a, b, c, d, e}) o->AddComponent<Recorder>()->log = log;
    Frames(1);
    log->clear();
    Destroy(d);
    Destroy(a);
    Frames(1);
    EXPECT_EQ(*log, (Lines{"destroy d", "destroy c", "destroy b", "destroy a"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"e"}));
    CreateObject("f");
    CreateObject("g", e);
    EXPECT_EQ(Names(), (std::vector<std::string>{"e", "f", "g"}));
    EXPECT_EQ(e->children().size(), 1u);
}

TEST_F(EngineFrame, FindAroundDestroysKeepsTheFirstLiveObjectInCreationOrder) {
    // Enough bystanders that a single destroy leaves its tombstone in the list for a while.
    for (int i = 0; i < 20; ++i) CreateObject("bystander");
    Entity* x1 = CreateObject("x");
    Entity* x2 = CreateObject("x");

    Destroy(x1);
    EXPECT_EQ(Find("x"), x1) << "a destroy waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(Find("x"), x2) << "then the next one in creation order answers";

    // Inside the destroy pass: objects already taken apart are neither found nor listed.
    Entity* x3 = CreateObject("x");
    Entity* probe = CreateObject("probe");
    auto* prober = probe->AddComponent<Prober>();
    prober->wanted = "x";
    const std::shared_ptr<Probe> report = prober->probe;
    Destroy(x2);
    Destroy(probe);
    Frames(1);
    EXPECT_EQ(report->found, x3);
    EXPECT_EQ(std::count(report->seen.begin(), report->seen.end(), "x"), 1);
    EXPECT_EQ(std::count(report->seen.begin(), report->seen.end(), "bystander"), 20);
    EXPECT_EQ(Find("x"), x3);

    // One created during the destroy pass comes after the older ones.
    Entity* maker = CreateObject("maker");
    auto* m = maker->AddComponent<Prober>();
    m->wanted = "x";
    m->createOnDestroy = true;
    Destroy(maker);
    Frames(1);
    EXPECT_EQ(Find("x"), x3);
    Destroy(x3);
    Frames(1);
    Entity* late = Find("x");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(Names().back(), "x");
    EXPECT_EQ(late, AllObjects().back());
}

TEST_F(EngineFrame, AReusedObjectStartsFreshAndOldHandlesStayEmpty) {
    Entity* parent = CreateObject("parent");
    Entity* old = CreateObject("a rather long object name", parent);
    old->localPosition = {1, 2, 3};
    old->localScale = {4, 4, 4};
    old->localRotation = 30;
    old->AddComponent<Quiet>();
    CreateObject("child", old);
    Handle<Entity> oldHandle(old);
    Handle<Quiet> oldComponent(old->GetComponent<Quiet>());
    Destroy(old);
    Frames(1);
    (void)AllObjects();  // compacts now, so the shell is ready for reuse

    Entity* fresh = CreateObject("fresh");
    EXPECT_FALSE(oldHandle);
    EXPECT_FALSE(oldComponent);
    EXPECT_TRUE(Handle<Entity>(fresh));
    EXPECT_EQ(fresh->name, "fresh");
    EXPECT_EQ(fresh->parent(), nullptr);
    EXPECT_TRUE(fresh->children().empty());
    EXPECT_TRUE(fresh->components().empty());
    EXPECT_EQ(fresh->localPosition, Vector3(0, 0, 0));
    EXPECT_EQ(fresh->localScale, Vector3(1, 1, 1));
    EXPECT_EQ(fresh->localRotation, 0.0f);
    EXPECT_TRUE(fresh->activeSelf());
    EXPECT_TRUE(fresh->activeInHierarchy());
    EXPECT_FALSE(fresh->destroyed());
    EXPECT_FALSE(fresh->survivesSceneLoad());
    EXPECT_TRUE(parent->children().empty());
    EXPECT_EQ(Find("a rather long object name"), nullptr);
    EXPECT_EQ(Find("fresh"), fresh);
}

TEST_F(EngineFrame, AReusedTweenCarriesNothingOfTheOneBefore) {
    Entity* first = CreateObject("first");
    Entity* second = CreateObject("second");
    Handle<Entity> firstHandle(first);
    int firstStarts = 0, firstCompletions = 0, secondCompletions = 0;
    auto captured = std::make_shared<int>(0);
    Tweens::MovePath(first, {{1, 0, 0}, {1, 1, 0}, {5, 5, 0}}, 0.2f)
        .SetName("a tween name too long for the string's own room")
        .SetDelay(0.05f)
        .SetEase(Ease::InBack)
        .OnStart([&firstStarts, captured] { ++firstStarts; })
        .OnComplete([&firstCompletions] { ++firstCompletions; });
    Frames(30);
    ASSERT_EQ(firstCompletions, 1);
    EXPECT_EQ(captured.use_count(), 1) << "an ended tween lets go of its callbacks";
    EXPECT_EQ(Tweens::Count(), 0u);

    // The next tween takes the ended one's place.
    Tweens::MovePath(second, {{0, 2, 0}, {0, 4, 0}}, 0.1f).OnComplete([&] { ++secondCompletions; });
    EXPECT_TRUE(Tweens::IsRunning(second));
    EXPECT_FALSE(Tweens::IsRunning(second, "a tween name too long for the string's own room"));
    EXPECT_FALSE(Tweens::IsRunning(first));
    Frames(3);
    EXPECT_NEAR(second->position().y, 2.0f, 0.2f) << "no delay left over, its own path, linear";
    EXPECT_NEAR(second->position().x, 0.0f, 1e-5f);
    Frames(5);
    EXPECT_EQ(secondCompletions, 1);
    EXPECT_EQ(firstStarts, 1);
    EXPECT_EQ(firstCompletions, 1);
    EXPECT_EQ(second->position(), Vector3(0, 4, 0));
    ASSERT_TRUE(firstHandle);
    EXPECT_NEAR(first->position().x, 5.0f, 1e-4f) << "the old target is left where its tween ended";
    EXPECT_NEAR(first->position().y, 5.0f, 1e-4f);

    // A tween of a destroyed object is dropped; one on the object reusing its place is unaffected.
    Tweens::RotateTo(first, 90, 1.0f).SetName("spin");
    Destroy(first);
    Frames(1);
    (void)AllObjects();
    Entity* reuser = CreateObject("reuser");
    Tweens::RotateTo(reuser, 45, 0.1f);
    Tweens::Stop(reuser, "spin");
    Frames(10);
    EXPECT_FALSE(firstHandle);
    EXPECT_FLOAT_EQ(reuser->localRotation, 45.0f);
    EXPECT_EQ(Tweens::Count(), 0u);
}

// Tween callbacks keep small functions inside themselves and bigger ones in a pooled block; either
// way a move hands the function over and what it captured is let go of exactly once.
TEST(EngineFrameCallback, ACallbackOfAnySizeMovesAndLetsGoOfItsCapturesOnce) {
    auto token = std::make_shared<int>(5);
    struct Big {
        std::shared_ptr<int> token;
        char room[256] = {};
        int operator()(int x) const { return *token + x + room[0]; }
    };
    struct Case {
        const char* what;
        std::function<Callback<int(int)>()> make;
    };
    const Case cases[] = {
        {"small", [&] { return Callback<int(int)>([token](int x) { return *token + x; }); }},
        {"big", [&] { return Callback<int(int)>(Big{token}); }},
        {"a std::function", [&] { return Callback<int(int)>(std::function<int(int)>([token](int x) { return *token + x; })); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            Callback<int(int)> f = c.make();
            ASSERT_TRUE(f);
            EXPECT_EQ(f(2), 7);
            EXPECT_EQ(token.use_count(), 2);
            Callback<int(int)> g = std::move(f);
            EXPECT_FALSE(f);
            EXPECT_EQ(g(3), 8);
            EXPECT_EQ(token.use_count(), 2) << "moved, not copied";
            f = std::move(g);
            EXPECT_EQ(f(1), 6);
            g = nullptr;
            EXPECT_EQ(token.use_count(), 2) << "an empty one has nothing to let go of";
            f = nullptr;
            EXPECT_EQ(token.use_count(), 1);
            f = c.make();
        }
        EXPECT_EQ(token.use_count(), 1) << "a callback going out of scope lets go";
    }
    EXPECT_FALSE(Callback<void()>(std::function<void()>())) << "an empty std::function stays empty";
    EXPECT_FALSE(Callback<void()>(static_cast<void (*)()>(nullptr)));
}

namespace {
struct FrameUser : Component {
    std::vector<const void*> localAddresses;
    std::vector<int> firstValues;
    int ended = 0;
    struct Ends {
        int* count;
        ~Ends() { ++*count; }
    };
    // Big enough a frame to have a size class to itself in these tests.
    Routine Count(int from) {
        Ends ends{&ended};
        char room[600] = {};
        int local = from;
        localAddresses.push_back(&local);
        firstValues.push_back(local);
        co_await NextFrame();
        ++local;
        room[local % 600] = 1;
        co_await NextFrame();
        ended += room[0];  // keeps the room in the frame
    }
};
}  // namespace

TEST_F(EngineFrame, AReusedRoutineFrameStartsFreshAndOldRefsStayEnded) {
    auto* u = CreateObject("o")->AddComponent<FrameUser>();
    RoutineRef first = u->StartRoutine(u->Count(7));
    EXPECT_TRUE(first.Running());
    Frames(3);
    EXPECT_FALSE(first.Running());
    EXPECT_EQ(u->ended, 1);

    RoutineRef second = u->StartRoutine(u->Count(11));
    ASSERT_EQ(u->localAddresses.size(), 2u);
    EXPECT_EQ(u->localAddresses[0], u->localAddresses[1]) << "the ended routine's frame is reused";
    EXPECT_EQ(u->firstValues, (std::vector<int>{7, 11}));
    EXPECT_FALSE(first.Running()) << "the old ref names the ended routine, not the frame";
    EXPECT_TRUE(second.Running());
    EXPECT_EQ(Routines::Count(), 1u);

    // Stopped while waiting: its locals are destroyed once and the frame goes back for reuse.
    u->StopAllRoutines();
    EXPECT_EQ(u->ended, 2);
    EXPECT_FALSE(second.Running());
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(EngineFrame, RoutinesAreFoundByIdAmongManyThatEndInAnyOrder) {
    auto* u = CreateObject("o")->AddComponent<FrameUser>();
    Entity* other = CreateObject("other");
    auto* v = other->AddComponent<FrameUser>();
    std::vector<RoutineRef> refs;
    for (int i = 0; i < 12; ++i) {
        FrameUser* owner = i % 3 == 0 ? v : u;
        refs.push_back(owner->StartRoutine(owner->Count(i)));
    }
    Destroy(other);  // every third ends with its owner
    Frames(1);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(refs[i].Running(), i % 3 != 0) << i;
    EXPECT_EQ(Routines::Count(), 8u);
    RoutineRef late = u->StartRoutine(u->Count(99));
    Frames(3);
    for (const RoutineRef& r : refs) EXPECT_FALSE(r.Running());
    EXPECT_FALSE(late.Running());
    EXPECT_EQ(Routines::Count(), 0u);
    EXPECT_EQ(u->ended, 9);
}

TEST(EngineFramePool, BlocksAreReusedBySizeClassAndBigOnesGoToTheHeap) {
    struct Case {
        std::size_t size;
        std::size_t sameClass;  // another size served from the same class
    };
    for (const Case c : {Case{1, 32}, Case{33, 64}, Case{200, 220}, Case{4096, 4070}}) {
        SCOPED_TRACE(c.size);
        void* a = detail::PoolAllocate(c.size);
        const size_t spareBefore = detail::PoolSpare(c.size);
        detail::PoolFree(a, c.size);
        EXPECT_EQ(detail::PoolSpare(c.size), spareBefore + 1);
        void* b = detail::PoolAllocate(c.sameClass);
        EXPECT_EQ(a, b);
        EXPECT_EQ(detail::PoolSpare(c.size), spareBefore);
        detail::PoolFree(b, c.sameClass);
    }
    void* big = detail::PoolAllocate(10000);
    detail::PoolFree(big, 10000);
    EXPECT_EQ(detail::PoolSpare(10000), 0u);
}
