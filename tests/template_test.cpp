// Templates: what an instance is made of (names, transforms, components and their field values,
// nested templates with their overrides), and that every instance is its own.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Localization.h"

using namespace engine;

namespace {

std::vector<std::string>& StampLog() {
    static std::vector<std::string> log;
    return log;
}

// A game component with fields that says when it wakes, starts and updates.
struct Stamp : Component {
    std::string label = "none";
    int value = 0;
    int updates = 0;
    void Deserialize(const Json& f) override {
        label = f.value("label", label);
        value = f.value("value", value);
    }
    void Awake() override { StampLog().push_back("awake " + entity()->name + " " + label); }
    void Start() override { StampLog().push_back("start " + entity()->name + " " + label); }
    void Update() override { ++updates; }
};

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
std::string Vec(Vector3 v) { return "(" + Num(v.x) + " " + Num(v.y) + " " + Num(v.z) + ")"; }
std::string Col(Color c) { return "[" + Num(c.r) + " " + Num(c.g) + " " + Num(c.b) + " " + Num(c.a) + "]"; }

// One line per object and one per component, indented by depth.
void Dump(const Entity* o, int depth, std::ostringstream& out) {
    const std::string pad(2 * depth, ' ');
    out << pad << o->name << (o->activeSelf() ? "" : " (inactive)") << " at " << Vec(o->localPosition) << " scale "
        << Vec(o->localScale) << " rot " << Num(o->localRotation) << "\n";
    for (const auto& c : o->components()) {
        out << pad << "- ";
        if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get()))
            out << "sprite " << (s->sprite ? s->sprite->path : "-") << " " << s->sortingLayerName << "/" << s->sortingOrder
                << " " << Col(s->color) << " flip " << s->flipX << " inside " << s->maskInside << " size " << Vec(s->size);
        else if (auto* k = dynamic_cast<const Collider2D*>(c.get()))
            out << "collider " << Vec(k->size) << " r " << Num(k->radius);
        else if (auto* m = dynamic_cast<const SpriteMask*>(c.get()))
            out << "mask " << Vec(m->size);
        else if (auto* v = dynamic_cast<const Canvas*>(c.get()))
            out << "canvas " << v->sortingOrder;
        else if (auto* r = dynamic_cast<const UIRect*>(c.get()))
            out << "rect " << Vec(r->size) << " alpha " << Num(r->alpha);
        else if (auto* i = dynamic_cast<const UIImage*>(c.get()))
            out << "image " << (i->sprite ? i->sprite->path : "-") << " " << Col(i->color) << " fill " << Num(i->fillAmount)
                << " raycast " << i->raycastTarget;
        else if (auto* t = dynamic_cast<const UIText*>(c.get()))
            out << "text '" << t->text << "' " << Num(t->fontSize) << " " << Col(t->color) << " outline "
                << Col(t->outlineColor) << " align " << t->align;
        else if (auto* b = dynamic_cast<const UIButton*>(c.get())) {
            out << "button " << b->interactable;
            for (const auto& binding : b->bindings) out << " " << binding.target << ":" << binding.action;
        } else if (auto* a = dynamic_cast<const Animator*>(c.get())) {
            out << "animator " << a->defaultState;
            for (const auto& [name, s] : a->states)
                out << " " << name << ":" << Num(s.duration) << "," << s.animScale << "," << Num(s.scaleFrom) << ","
                    << Num(s.scaleTo) << "," << s.animAlpha;
            for (const auto& [trigger, state] : a->triggers) out << " " << trigger << "->" << state;
        } else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get()))
            out << "particles " << (p->sprite ? p->sprite->path : "-") << " n " << p->count << " life " << Num(p->lifeMin)
                << ".." << Num(p->lifeMax) << " " << Col(p->color) << "->" << Col(p->endColor) << " " << p->sortingLayerName
                << "/" << p->sortingOrder;
        else if (auto* st = dynamic_cast<const Stamp*>(c.get()))
            out << "stamp " << st->label << " " << st->value;
        else
            out << "?";
        out << (c->hasUpdate() ? " [updates]" : "") << "\n";
    }
    for (const Entity* child : o->children()) Dump(child, depth + 1, out);
}
std::string Dump(const Entity* o) {
    std::ostringstream out;
    Dump(o, 0, out);
    return out.str();
}

// The tree "card" described before templates were compiled once, as the engine built it then.
const char* const kCard =
    "card(Clone) at (1 2 3) scale (2 2 2) rot 30\n"
    "- sprite red_square Item/3 [1 0 0 0.5] flip 1 inside 1 size (0 0 0)\n"
    "- collider (0.9 0.9 0) r 0.4\n"
    "- particles red_square n 5 life 0.2..0.4 [0 1 0 1]->[0 1 0 0] Effect/7\n"
    "- stamp front 7 [updates]\n"
    "- stamp none 0 [updates]\n"
    "  Face (inactive) at (0 1 0) scale (1 1 1) rot 0\n"
    "  - rect (10 20 0) alpha 0.5\n"
    "  - image red_square [0 0 1 1] fill 0.5 raycast 1\n"
    "  - text 'hello' 20 [0.2 0.12 0.08 1] outline [0 0 0 0] align -1\n"
    "  - button 0 :Flip Board:Replay\n"
    "  - animator idle idle:0.5,1,1,2,0 go->idle\n"
    "    gem at (0 0.5 0) scale (1 1.5 1) rot 0\n"
    "    - mask (0.5 0.5 0)\n"
    "    - canvas 4\n"
    "    - stamp gem 2 [updates]\n"
    "      Spark at (0 0 0) scale (1 1 1) rot 0\n"
    "      - particles - n 2 life 0.3..0.6 [1 1 1 1]->[1 1 1 0] Effect/0\n"
    "  Left (inactive) at (-1 0 0) scale (0.5 0.5 1) rot 0\n"
    "  - mask (0.5 0.5 0)\n"
    "  - canvas 4\n"
    "  - stamp gem 2 [updates]\n"
    "    Spark at (0 0 0) scale (1 1 1) rot 0\n"
    "    - particles - n 2 life 0.3..0.6 [1 1 1 1]->[1 1 1 0] Effect/0\n"
    "  gem at (0 0.5 0) scale (1 1.5 1) rot 0\n"
    "  - mask (0.5 0.5 0)\n"
    "  - canvas 4\n"
    "  - stamp gem 2 [updates]\n"
    "    Spark at (0 0 0) scale (1 1 1) rot 0\n"
    "    - particles - n 2 life 0.3..0.6 [1 1 1 1]->[1 1 1 0] Effect/0\n"
    "  Odd at (0 0 0) scale (1 1 1) rot 0\n";

class TemplateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Register<Stamp>("Stamp");
        StampLog().clear();
        Log::SetSink([](const std::string&) {});  // "card" names an unknown component on purpose
    }
    void TearDown() override {
        Log::SetSink(nullptr);
        EngineTest::TearDown();
    }
};

}  // namespace

TEST_F(TemplateTest, AnInstanceIsTheTreeItsTemplateDescribes) {
    std::vector<std::string> lines;
    Log::SetSink([&](const std::string& l) { lines.push_back(l); });
    Entity* card = Spawn("card");
    Log::SetSink([](const std::string&) {});
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(Dump(card), kCard);
    // An unknown component type is reported for every instance that names it.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("unknown component type \"NoSuchType\""), std::string::npos) << lines[0];
    // Awake runs once the whole tree exists, on active objects only, parents before children;
    // Start waits for the next frame.
    EXPECT_EQ(StampLog(), (std::vector<std::string>{"awake card(Clone) front", "awake card(Clone) none", "awake gem gem"}));
    StampLog().clear();
    Frames(1);
    EXPECT_EQ(StampLog(), (std::vector<std::string>{"start card(Clone) front", "start card(Clone) none", "start gem gem"}));
    EXPECT_EQ(card->GetComponent<Stamp>()->updates, 1);

    // A description given in place builds the same tree, read at once or compiled and kept (a
    // scene's objects, made again at every visit).
    const Json* description = Resources::LoadTemplate("card");
    ASSERT_NE(description, nullptr);
    Entity* inPlace = SpawnFromJson(*description, "card(Clone)", nullptr);
    ASSERT_NE(inPlace, nullptr);
    EXPECT_EQ(Dump(inPlace), kCard);
    for (int visit = 0; visit < 2; ++visit) {
        Entity* kept = SpawnFromTemplate(*description, "card(Clone)", nullptr);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(Dump(kept), kCard);
        kept->GetComponent<Stamp>()->value = 100;  // the next visit starts afresh
    }
}

TEST_F(TemplateTest, EveryInstanceIsItsOwn) {
    Entity* first = Spawn("card");
    ASSERT_NE(first, nullptr);
    // Change everything one instance owns: another instance still starts from the template.
    first->name = "changed";
    first->localPosition = {9, 9, 9};
    first->GetComponent<SpriteRenderer>()->color = {0, 0, 0, 1};
    first->GetComponent<SpriteRenderer>()->sortingLayerName = "UI";
    first->GetComponent<ParticleSystem>()->count = 99;
    first->GetComponent<Stamp>()->label = "scratched";
    Entity* face = first->FindChild("Face");
    ASSERT_NE(face, nullptr);
    face->GetComponent<UIButton>()->bindings.clear();
    face->GetComponent<UIText>()->text = "bye";
    face->GetComponent<Animator>()->states.clear();
    face->FindChild("gem")->GetComponent<Stamp>()->value = -1;
    Destroy(first->FindChild("gem"));
    Frames(1);

    Entity* second = Spawn("card", {1, 2, 3});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Dump(second), kCard);
    EXPECT_NE(second->GetComponent<Stamp>(), first->GetComponent<Stamp>());
    // A fresh copy joins the frame's updates and wakes like the first did.
    Frames(1);
    EXPECT_EQ(second->GetComponent<Stamp>()->updates, 1);
    EXPECT_EQ(first->GetComponent<Stamp>()->updates, 2);

    // A copy of a woken, started, updating component is a new one: no object, and it wakes,
    // starts and updates again once attached.
    std::unique_ptr<Component> copy = std::make_unique<Stamp>(*second->GetComponent<Stamp>());
    EXPECT_EQ(copy->entity(), nullptr);
    EXPECT_FALSE(copy->IsActiveAndEnabled());
    StampLog().clear();
    Entity* holder = CreateObject("Holder");
    auto* attached = static_cast<Stamp*>(holder->Attach(std::move(copy)));
    EXPECT_EQ(attached->entity(), holder);
    Frames(1);
    EXPECT_EQ(StampLog(), (std::vector<std::string>{"awake Holder front", "start Holder front"}));
    EXPECT_EQ(attached->updates, 2);  // the one it was copied with, and this frame's
}

TEST_F(TemplateTest, ClearingTheCacheRereadsTheTemplate) {
    Entity* before = Spawn("card");
    ASSERT_NE(before, nullptr);
    Resources::ClearCache();
    Entity* after = Spawn("card");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(Dump(after), kCard);
    // The first instance still holds its own sprite after the cache let go of it.
    ASSERT_TRUE(before->GetComponent<SpriteRenderer>()->sprite);
    EXPECT_EQ(before->GetComponent<SpriteRenderer>()->sprite->path, "red_square");
}

// A template is read once, yet each instance's text is in the language of the moment it is made,
// and a language change later still reaches the copies.
TEST_F(TemplateTest, EachInstanceSpeaksTheLanguageOfItsMoment) {
    Localization::Init("bakeshop", BAKESHOP_LOCALE_DIR, "zh");
    auto text = [](Entity* o) { return o ? o->GetComponent<UIText>()->text : std::string("<none>"); };
    Entity* first = Spawn("label");
    EXPECT_EQ(text(first), "下一步");
    Localization::SetLanguage("en");
    EXPECT_EQ(text(first), "Next") << "a copy hears the change of language";
    Entity* second = Spawn("label");
    EXPECT_EQ(text(second), "Next");
    Localization::SetLanguage("zh");
    EXPECT_EQ(text(second), "下一步");
    Entity* third = Spawn("label");
    EXPECT_EQ(text(third), "下一步");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetComponent<UIText>()->fontSize, 30);

    Localization::Init("bakeshop", "/nonexistent", "zh");  // no catalog again for the other tests
}

// Many templates whose paths end alike (a folder of border pieces) are spawned in turn: each path
// gives its own template, a missing one gives nothing, and clearing the cache reads files anew.
TEST_F(TemplateTest, EachPathSpawnsItsOwnTemplate) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "template_paths";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Borders");
    std::vector<std::string> paths;
    for (int i = 0; i < 100; ++i) {
        const std::string name = "side_" + std::to_string(i) + (i % 2 ? "_left_corner" : "_bevel_top_right_corner");
        std::ofstream(dir / "Borders" / (name + ".json"))
            << R"({"components": [{"type": "Stamp", "fields": {"label": ")" << name << R"(", "value": )" << i << "}}]}";
        paths.push_back("Borders/" + name);
    }
    Resources::SetRoots({dir, std::string(BAKESHOP_TEST_DIR) + "/fixtures/engine"});
    auto check = [&](const char* when) {
        for (int round = 0; round < 3; ++round)
            for (size_t k = 0; k < paths.size(); ++k) {
                const size_t i = (k * 37 + static_cast<size_t>(round) * 11) % paths.size();
                Entity* o = Spawn(paths[i]);
                ASSERT_NE(o, nullptr) << paths[i] << " " << when;
                const std::string name = paths[i].substr(8);
                EXPECT_EQ(o->name, name + "(Clone)") << when;
                EXPECT_EQ(o->GetComponent<Stamp>()->label, name) << when;
                EXPECT_EQ(o->GetComponent<Stamp>()->value, static_cast<int>(i)) << when;
                EXPECT_EQ(Spawn("Borders/side_" + std::to_string(i) + "_missing"), nullptr) << when;
                Destroy(o);
            }
        Frames(1);
    };
    check("first reading");
    std::ofstream(dir / "Borders" / (paths[5].substr(8) + ".json")) << R"({"name": "renamed"})";
    Resources::ClearCache();
    ASSERT_NE(Spawn(paths[5]), nullptr);
    EXPECT_EQ(Spawn(paths[5])->GetComponent<Stamp>(), nullptr) << "the file is read anew after a clear";
    std::ofstream(dir / "Borders" / (paths[5].substr(8) + ".json"))
        << R"({"components": [{"type": "Stamp", "fields": {"label": ")" << paths[5].substr(8) << R"(", "value": 5}}]})";
    Resources::ClearCache();
    check("after a clear");
    std::filesystem::remove_all(dir);
}
