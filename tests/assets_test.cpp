// Every resource the game loads by name must be one of our files, and every file must be one the
// game's rasteriser and mixer can read. A missing resource is silently skipped at run time, so
// without this suite a typo in a path would only show as an empty cell or a silent explosion.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The order counts: resolve() stops at the first hit, so a file in the first root hides one of the
// same path in the second.
const fs::path kRoots[] = {BAKESHOP_ASSETS_DIR, BAKESHOP_ASSETS_GEN_DIR};

// Resolves a resource path the way the engine does: the first root holding path + extension.
std::optional<fs::path> resolve(const std::string& path, const std::string& ext) {
    // The extension is appended as text, so "Sounds/drop" with ".wav" is looked up as
    // Sounds/drop.wav under each root. A folder of that name does not count as a hit.
    for (const auto& root : kRoots) {
        fs::path f = root / (path + ext);
        if (fs::is_regular_file(f)) return f;
    }
    return std::nullopt;
}

// A file that cannot be opened comes back as empty text, so the failure shows later: readWav()
// returns nothing and parseFile() throws.
std::string slurp(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The same six colours in two spellings: the cookie templates are named in lower case and the
// effects with a capital. The case must match the file names, or the lookup fails on a
// case-sensitive file system.
const std::vector<std::string> kColourWords = {"blue", "green", "orange", "purple", "red", "yellow"};
const std::vector<std::string> kEffectColours = {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"};

// The border names a playable tile can ask for: side word, first end, second end.
std::vector<std::string> borderPaths() {
    struct Side {
        std::string folder, word, first, second;
    };
    const Side sides[] = {{"Top", "top", "left", "right"},
                          {"Bottom", "bottom", "left", "right"},
                          {"Left", "left", "top", "bottom"},
                          {"Right", "right", "top", "bottom"}};
    std::vector<std::string> out;
    // Each side combines three first ends with three second ends, so the four sides give 4 x 3 x 3
    // = 36 paths. For Top the first is Top/top_left_bevel_right_bevel, and the plain middle piece
    // is Top/top_top_top, because both ends then use the side's own word.
    for (const auto& s : sides)
        for (const auto& e1 : {s.first + "_bevel_", s.word + "_", s.first + "_corner_"})
            for (const auto& e2 : {s.second + "_bevel", s.word, s.second + "_corner"})
                out.push_back("Prefabs/PlayScene/TileLayer/" + s.folder + "/" + s.word + "_" + e1 + e2);
    return out;
}

// The tutorial's overlays, one per step.
std::vector<std::string> helpOverlays() {
    // Each pair is a level and its number of steps, so {1, 3} stands for Level1Step1 to
    // Level1Step3. The counts add up to 34 overlays. A tutorial that gains a step needs its count
    // raised here, or the new overlay goes unchecked.
    const std::pair<int, int> steps[] = {{1, 3}, {2, 3}, {3, 5}, {4, 3}, {5, 2}, {6, 1}, {7, 2}, {9, 1}, {12, 2},
                                         {13, 2}, {15, 2}, {16, 1}, {18, 2}, {25, 2}, {31, 1}, {61, 1}, {76, 1}};
    std::vector<std::string> out;
    for (auto [level, count] : steps)
        for (int s = 1; s <= count; ++s)
            out.push_back("Prefabs/PlayScene/Help/Level" + std::to_string(level) + "Step" + std::to_string(s));
    // These three carry "Begin" in their names, and the overlay test at the end of the file relies
    // on that word to tell them from the overlays used in play.
    for (int level : {10, 20, 23}) out.push_back("Prefabs/PlayScene/Help/Level" + std::to_string(level) + "BeginStep1");
    return out;
}

// One row of the table that two tests share: the existence test reads only the path, the sorting
// layer test reads all three fields.
struct Expect {
    std::string path;
    std::string layer;  // sorting layer of its sprite; empty when it has none or any is fine
    bool piece;         // a board piece: needs the touch collider and no components of its own
};

std::vector<Expect> templates() {
    // The templates with fixed names come first; the loops below add the families whose names
    // follow a colour or a number. An empty layer only lifts the demand for one particular layer:
    // the layers such a template does name must still be known ones.
    std::vector<Expect> t = {
        {"Prefabs/PlayScene/Node", "", false},
        {"Prefabs/PlayScene/TileLayer/LightTile", "Tile", false},
        {"Prefabs/PlayScene/TileLayer/DarkTile", "Tile", false},
        {"Prefabs/PlayScene/TileLayer/NoneTile", "Tile", false},
        {"Prefabs/PlayScene/Mask", "", false},
        {"Prefabs/Cookies/rainbow", "Item", true},
        {"Prefabs/Items/marshmallow", "Item", true},
        {"Prefabs/Items/gingerbread_generic", "Item", true},
        {"Prefabs/Items/rock_candy_generic", "Item", true},
        {"Prefabs/Items/collectible_box", "", false},
        {"Prefabs/Items/cage_1", "Cage", false},
        {"Prefabs/Items/column_row_breaker", "", false},
        {"Prefabs/Items/generic_bomb_breaker", "", false},
        {"Prefabs/Items/generic_x_breaker", "", false},
        {"Prefabs/PlayScene/UI/StarGold", "", false},
        {"Prefabs/MapScene/Loading Image", "", false},
        {"Effects/Rainbow", "", false},
        {"Effects/Moves Ring", "", false},
        {"Effects/Marshmallow Explosion", "", false},
        {"Effects/Chocolate Explosion", "", false},
        {"Effects/Booster Active", "", false},
        {"Effects/StarExplode", "", false},
    };
    for (const auto& b : borderPaths()) t.push_back({b, "Border", false});
    for (const auto& c : kColourWords) {
        t.push_back({"Prefabs/Cookies/" + c, "Item", true});
        for (const char* k : {"_column_breaker", "_row_breaker", "_bomb_breaker", "_x_breaker"})
            t.push_back({"Prefabs/Cookies/" + c + k, "Item", true});
    }
    for (int i = 1; i <= 6; ++i) {
        for (const char* k : {"gingerbread_", "chocolate_", "rock_candy_"})
            t.push_back({"Prefabs/Items/" + std::string(k) + std::to_string(i), "Item", true});
        t.push_back({"StripeAnim/StripeAnim" + std::to_string(i), "Effect", false});
        t.push_back({"StripeAnim/BigStripeAnim" + std::to_string(i), "Effect", false});
    }
    for (int i = 1; i <= 20; ++i) t.push_back({"Prefabs/Items/collectible_" + std::to_string(i), "Item", true});
    for (int i = 1; i <= 3; ++i) t.push_back({"Prefabs/Items/waffle_" + std::to_string(i), "Waffle", false});
    // The colour sits in parentheses after a space, as in "Effects/Striped (Blue)", so the opening
    // half is part of each prefix and the closing one is added here.
    for (const auto& c : kEffectColours)
        for (const char* k : {"Effects/Cookie Explosion (", "Effects/Explosion (", "Effects/Striped ("})
            t.push_back({k + c + ")", "", false});
    for (const auto& h : helpOverlays()) t.push_back({h, "", false});
    return t;
}

const std::vector<std::string> kSounds = {
    "swap", "swapBack", "cookieCrush", "bomb", "bombExplode", "colRowBreaker", "colRowBreakerExplode", "rainbow",
    "rainbowExplode", "drop", "coinPay", "coinAdd", "waffleExplode", "collectTarget", "cageExplode",
    "gingerbreadExplode", "gingerbread", "marshmallowExplode", "collectibleExplode", "chocolateExplode",
    "rockCandyExplode", "amazing", "exellent", "great", "star1", "star2", "star3", "buttonClick", "UIPopupTarget",
    "UIPopupCompleted", "UIPopupWin", "UIPopupLose", "UIPopupNoMatches", "singleBooster", "rowBooster",
    "columnBooster", "rainbowBooster", "ovenBooster"};
// These must be spelled exactly as in kSounds. A name that matches nothing there has no effect,
// and its clip is then held only to the looser four second limit.
const std::set<std::string> kRateLimited = {
    "cookieCrush", "bomb", "bombExplode", "colRowBreaker", "colRowBreakerExplode", "rainbow", "rainbowExplode",
    "drop", "waffleExplode", "cageExplode", "marshmallowExplode", "chocolateExplode", "rockCandyExplode"};
const std::string kMusic = "Music/background";

// Interface pictures the scenes name directly (scene data rather than code constants).
const std::vector<std::string> kInterfacePictures = {
    "Sprites/UI/panel", "Sprites/UI/panel_small", "Sprites/UI/ribbon", "Sprites/UI/button_green", "Sprites/UI/button_pink",
    "Sprites/UI/button_blue", "Sprites/UI/button_orange", "Sprites/UI/button_grey", "Sprites/UI/button_close",
    "Sprites/UI/button_plus", "Sprites/UI/star_gold", "Sprites/UI/star_grey", "Sprites/UI/progress_bg",
    "Sprites/UI/progress_fill", "Sprites/UI/coin", "Sprites/UI/life", "Sprites/UI/tick", "Sprites/UI/lock",
    "Sprites/UI/settings", "Sprites/UI/music_on", "Sprites/UI/music_off", "Sprites/UI/sound_on", "Sprites/UI/sound_off",
    "Sprites/UI/booster_single", "Sprites/UI/booster_row", "Sprites/UI/booster_column", "Sprites/UI/booster_rainbow",
    "Sprites/UI/booster_oven", "Sprites/UI/booster_five_moves", "Sprites/UI/booster_begin_rainbow",
    "Sprites/UI/booster_begin_bomb", "Sprites/UI/splash", "Sprites/UI/loading", "Sprites/UI/play_background",
    "Sprites/UI/top_bar", "Sprites/UI/target_slot", "Sprites/UI/hand", "Sprites/UI/arrow", "Sprites/UI/help_frame",
    "Sprites/UI/lucky_wheel", "Sprites/UI/lucky_wheel_pointer", "Sprites/Map/background",
    "Sprites/Map/level_locked", "Sprites/Map/level_current", "Sprites/Map/level_opened", "Sprites/Map/player_marker"};

// Every picture a template names, at any depth.
void collectSprites(const json& node, std::vector<std::string>& out, std::vector<std::string>& templatesOut) {
    if (!node.is_object()) return;
    // A node's own "sprite" comes in two shapes, an object with an "image" or a bare string, and
    // both are accepted. Other shapes add nothing to the list.
    if (auto s = node.find("sprite"); s != node.end()) {
        if (s->is_object() && s->contains("image")) out.push_back((*s)["image"].get<std::string>());
        if (s->is_string()) out.push_back(s->get<std::string>());  // "image": { "sprite": ... } and particles
    }
    for (const char* k : {"image", "particles"}) {
        auto e = node.find(k);
        if (e != node.end() && e->is_object() && e->contains("sprite")) out.push_back((*e)["sprite"].get<std::string>());
    }
    // The named template is only noted, not opened. The caller walks the template folders itself,
    // so a template lying there has its own pictures checked when its file comes up.
    if (auto t = node.find("template"); t != node.end() && t->is_string()) templatesOut.push_back(t->get<std::string>());
    if (auto c = node.find("children"); c != node.end() && c->is_array())
        for (const auto& child : *c) collectSprites(child, out, templatesOut);
}

// Layers are gathered from the whole tree into a set, so a layer used by ten children is reported
// once. Only "sprite" and "particles" are asked for one; a layer written under "image" is not
// looked at.
void collectLayers(const json& node, std::set<std::string>& out) {
    if (!node.is_object()) return;
    for (const char* k : {"sprite", "particles"}) {
        auto e = node.find(k);
        if (e != node.end() && e->is_object() && e->contains("layer")) out.insert((*e)["layer"].get<std::string>());
    }
    if (auto c = node.find("children"); c != node.end() && c->is_array())
        for (const auto& child : *c) collectLayers(child, out);
}

std::vector<fs::path> templateFiles() {
    std::vector<fs::path> out;
    for (const char* dir : {"Prefabs", "Effects", "StripeAnim"}) {
        fs::path d = fs::path(BAKESHOP_ASSETS_DIR) / dir;
        // The directory iterator throws on a folder that does not exist, so an absent one is
        // passed over. The caller checks that the final list is not empty.
        if (!fs::is_directory(d)) continue;
        for (const auto& e : fs::recursive_directory_iterator(d))
            if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    }
    return out;
}

// Throws on malformed JSON. Only the parsing test catches that, to name the file and go on; in the
// other tests the exception ends the test as a failure.
json parseFile(const fs::path& f) { return json::parse(slurp(f)); }

struct Wav {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0, dataBytes = 0;
    // Bytes divided by bytes per second: 88200 bytes at 44100 Hz, one channel and 16 bits are
    // 88200 / (44100 x 1 x 2) = 1 second. With no channels or no bits the answer is 0 instead of a
    // division by zero.
    double seconds() const { return channels && bits ? dataBytes / double(rate * channels * (bits / 8)) : 0; }
};

std::optional<Wav> readWav(const fs::path& f) {
    std::string b = slurp(f);
    // WAV numbers are little-endian and are put together byte by byte, so the host's byte order
    // does not matter. The uint8_t casts keep a byte above 127 from being sign-extended: 0x44
    // followed by 0xAC gives 0xAC44, which is 44100. Neither helper checks its offset, so the
    // caller must know that the bytes are there.
    auto u16 = [&](size_t o) { return static_cast<uint16_t>(uint8_t(b[o]) | (uint8_t(b[o + 1]) << 8)); };
    auto u32 = [&](size_t o) { return static_cast<uint32_t>(u16(o) | (uint32_t(u16(o + 2)) << 16)); };
    // The size test has to come first: compare() throws when its start lies past the end of the
    // string.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
    Wav w;
    bool haveFmt = false, haveData = false;
    // Walks the chunks after the 12-byte file header. Each has a four-letter id, a four-byte
    // length and then its body; kinds other than "fmt " and "data" are stepped over, so extra
    // chunks before or between the two do no harm.
    for (size_t o = 12; o + 8 <= b.size();) {
        std::string id = b.substr(o, 4);
        uint32_t len = u32(o + 4);
        // The 24 bytes are the 8-byte chunk header and the 16 bytes of basic format fields. The
        // last one read, the bit depth, takes up bytes 22 and 23.
        if (id == "fmt " && o + 24 <= b.size()) {
            w.format = u16(o + 8);
            w.channels = u16(o + 10);
            w.rate = u32(o + 12);
            w.bits = u16(o + 22);
            haveFmt = true;
        } else if (id == "data") {
            w.dataBytes = len;
            // The data counts only if all of it lies inside the file, so a clip cut short is
            // turned down as unreadable rather than measured by the length it claims.
            haveData = o + 8 + len <= b.size();
        }
        // A body of odd length is followed by a pad byte that its length does not include: a
        // 5-byte body moves the offset by 8 + 5 + 1 = 14.
        o += 8 + len + (len & 1);
    }
    if (!haveFmt || !haveData) return std::nullopt;
    return w;
}

}  // namespace

TEST(Resources, EveryTemplateTheGameLoadsExists) {
    // EXPECT and not ASSERT, so one run lists all the missing templates.
    for (const auto& t : templates()) EXPECT_TRUE(resolve(t.path, ".json")) << "missing template " << t.path;
}

TEST(Resources, EveryCakeStageAndInterfacePictureExists) {
    // Twelve cakes with four pictures each, cake_1_1 to cake_12_4, make 48 files.
    for (int n = 1; n <= 12; ++n)
        for (int k = 1; k <= 4; ++k) {
            std::string p = "Cakes/cake_" + std::to_string(n) + "_" + std::to_string(k);
            EXPECT_TRUE(resolve(p, ".svg")) << "missing cake picture " << p;
        }
    for (const auto& p : kInterfacePictures) EXPECT_TRUE(resolve(p, ".svg")) << "missing picture " << p;
}

TEST(Resources, EverySoundAndTheMusicArePlayableWavs) {
    std::vector<std::pair<std::string, bool>> all;
    for (const auto& s : kSounds) all.push_back({"Sounds/" + s, false});
    all.push_back({kMusic, true});
    // Pins the length of the list, so adding or dropping a sound means changing this number too. A
    // mismatch stops the test before a single clip is read.
    ASSERT_EQ(kSounds.size(), 38u);
    for (const auto& [path, isMusic] : all) {
        auto f = resolve(path, ".wav");
        if (!f) {
            ADD_FAILURE() << "missing sound " << path;
            continue;
        }
        auto w = readWav(*f);
        // This one has to be an ASSERT because w is dereferenced below. It ends the whole test at
        // the first unreadable clip, whereas a missing one is reported and passed over.
        ASSERT_TRUE(w) << path << " is not a readable WAV file";
        // Format 1 is uncompressed PCM. Together with the next three checks it holds every clip to
        // mono, 44100 Hz and 16 bits.
        EXPECT_EQ(w->format, 1) << path;
        EXPECT_EQ(w->channels, 1) << path;
        EXPECT_EQ(w->rate, 44100u) << path;
        EXPECT_EQ(w->bits, 16) << path;
        // At that format 0.02 s is 882 samples or 1764 bytes, and a clip must be longer, so a file
        // with a valid header but next to no sound fails.
        EXPECT_GT(w->seconds(), 0.02) << path;
        // Length limits depend on the kind of clip. For the rate-limited ones substr(7) cuts off
        // "Sounds/", which is seven characters long, so "Sounds/bomb" is looked up as "bomb".
        if (isMusic) {
            EXPECT_GE(w->seconds(), 30.0) << path;
            EXPECT_LE(w->seconds(), 60.0) << path;
        } else if (kRateLimited.count(path.substr(7))) {
            // The player drops repeats for 0.3 s; a longer clip would overlap its own next start.
            EXPECT_LT(w->seconds(), 0.3) << path;
        } else {
            EXPECT_LT(w->seconds(), 4.0) << path;
        }
    }
}

TEST(Templates, ParseAndNameOnlyPicturesAndTemplatesThatExist) {
    auto files = templateFiles();
    // Without this an empty or wrong assets folder would pass, as the loop would have nothing to
    // check.
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        json j;
        try {
            j = parseFile(f);
        } catch (const std::exception& e) {
            ADD_FAILURE() << f << ": " << e.what();
            continue;
        }
        // collectSprites() quietly ignores anything that is not an object, so a template holding,
        // say, a bare list would otherwise pass with no names checked.
        ASSERT_TRUE(j.is_object()) << f;
        std::vector<std::string> sprites, children;
        collectSprites(j, sprites, children);
        for (const auto& s : sprites) EXPECT_TRUE(resolve(s, ".svg")) << f << " names missing picture " << s;
        for (const auto& t : children) EXPECT_TRUE(resolve(t, ".json")) << f << " names missing template " << t;
    }
}

TEST(Templates, UseKnownSortingLayersAndTheRightLayerPerKind) {
    auto f = resolve("SortingLayers", ".json");
    ASSERT_TRUE(f);
    const std::vector<std::string> order = {"Default", "Background", "Tile", "Border", "Waffle",
                                            "Item",    "Cage",       "Effect", "Fly",  "UI"};
    json layers = parseFile(*f);
    // Comparing vectors pins the order of the layers as well as their names; swapping two of them
    // fails here.
    EXPECT_EQ(layers.get<std::vector<std::string>>(), order);
    const std::set<std::string> known(order.begin(), order.end());

    for (const auto& t : templates()) {
        auto file = resolve(t.path, ".json");
        if (!file) continue;  // reported by the existence test
        json j = parseFile(*file);
        std::set<std::string> used;
        collectLayers(j, used);
        for (const auto& l : used) EXPECT_TRUE(known.count(l)) << t.path << " uses unknown layer " << l;
        if (!t.layer.empty()) {
            // Must stop the test when it fails: j is not const, so j["sprite"] would insert a
            // null, and value() throws on a null.
            ASSERT_TRUE(j.contains("sprite")) << t.path;
            // Only the root's own sprite is held to the expected layer. A sprite that names none
            // reads as "" and fails.
            EXPECT_EQ(j["sprite"].value("layer", ""), t.layer) << t.path;
        }
        if (t.piece) {
            ASSERT_TRUE(j.contains("collider")) << t.path << " needs a collider for touches";
            // The two numbers in braces make a JSON array, so the size has to be written as [0.9,
            // 0.9] exactly.
            EXPECT_EQ(j["collider"]["size"], json({0.9, 0.9})) << t.path;
            // the board attaches the piece's components itself
            EXPECT_TRUE(!j.contains("components") || j["components"].empty()) << t.path;
        }
    }
}

TEST(Pictures, UseOnlyWhatTheRasteriserUnderstandsAndStaySmall) {
    // The in-game SVG parser has no filters, masks, clip paths, text, symbol reuse or style sheets;
    // any of these would silently draw wrong.
    const char* unsupported[] = {"<filter", "<mask", "<clipPath", "<text", "<use", "<style", "<image", "<pattern"};
    uintmax_t total = 0;
    size_t pictures = 0;
    for (const auto& root : kRoots) {
        // A root that does not exist is passed over, since iterating it would throw; the picture
        // count after the loop catches the case where nothing at all was found.
        if (!fs::is_directory(root)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (!e.is_regular_file()) continue;
            // Added before the .svg filter, so sounds, templates and all other files in both roots
            // count towards the size limit.
            total += e.file_size();
            if (e.path().extension() != ".svg") continue;
            ++pictures;
            std::string s = slurp(e.path());
            // A plain text search without the closing bracket, so "<text" also catches
            // "<textPath", and a tag inside an XML comment fails as well.
            for (const char* u : unsupported) EXPECT_EQ(s.find(u), std::string::npos) << e.path() << " uses " << u;
            // the drawn size comes from the viewBox (100 units to a scene unit)
            EXPECT_NE(s.find("viewBox=\""), std::string::npos) << e.path() << " needs a viewBox";
        }
    }
    EXPECT_GT(pictures, 0u);
    // The limit is 20 x 1024 x 1024 = 20971520 bytes, and the total must stay below it.
    EXPECT_LT(total, 20u * 1024 * 1024) << "all assets together must stay under 20 MB";
}

// A template's children (none when it has no list), by reference into the template.
const json& childrenOf(const json& node) {
    // Static, because the function returns a reference and a local array would be gone by then.
    // The result otherwise points into the caller's template, which must outlive it.
    static const json kNone = json::array();
    auto it = node.find("children");
    return it != node.end() && it->is_array() ? *it : kNone;
}

// Every overlay is a HelpPopup whose pointer (if it names one) is an image of the overlay, whose
// touches go only to the tutorial's handlers, press and release in pairs, and which, in play, lays
// a dim over the whole screen that swallows the touches it takes.
TEST(Templates, TutorialOverlaysBindOnlyTheTutorialsHandlers) {
    const std::set<std::string> handlers = {"NextButtonDown", "NextButtonUp", "SkipButtonDown",
                                            "SkipButtonUp",   "MaskDown",     "MaskUp"};
    // Maps each press handler to the release that must go with it; the keys are the only names
    // accepted as a press.
    const std::map<std::string, std::string> pairs = {
        {"NextButtonDown", "NextButtonUp"}, {"SkipButtonDown", "SkipButtonUp"}, {"MaskDown", "MaskUp"}};
    for (const auto& path : helpOverlays()) {
        // Adds the overlay's path to each failure below. The ASSERTs still end the whole test, so
        // overlays after a failed one are not looked at in that run.
        SCOPED_TRACE(path);
        auto file = resolve(path, ".json");
        if (!file) continue;  // reported by the existence test
        json j = parseFile(*file);
        ASSERT_TRUE(j.contains("components"));
        const json& popup = j["components"][0];
        ASSERT_EQ(popup.value("type", ""), "HelpPopup");
        if (auto arrow = popup["fields"].value("arrow", std::string()); !arrow.empty()) {
            const json* node = &j;
            // Follows the arrow's path down from the overlay's root, one name between slashes at a
            // time. For "A/B" it takes "A" with from = 0, then "B" with from = 2; min() turns "no
            // more slashes" into the length 3, so from becomes 4 and the loop ends. The root's own
            // name is not part of the path. A name that is not found leaves node null, which ends
            // the walk and fails the check below.
            for (size_t from = 0; node && from <= arrow.size();) {
                size_t slash = std::min(arrow.find('/', from), arrow.size());
                const std::string name = arrow.substr(from, slash - from);
                const json* next = nullptr;
                for (const json& child : childrenOf(*node))
                    if (child.value("name", "") == name) next = &child;
                node = next;
                from = slash + 1;
            }
            ASSERT_NE(node, nullptr) << "the arrow " << arrow << " is not in the overlay";
            EXPECT_TRUE(node->contains("image")) << "the arrow " << arrow << " is not an image";
        }
        int dims = 0;
        // Visits every node of the overlay with a stack of pointers into j, so j must not be
        // changed during the walk. The order of the visits does not matter, as nodes are only
        // checked and counted.
        std::vector<const json*> stack{&j};
        while (!stack.empty()) {
            const json* o = stack.back();
            stack.pop_back();
            // The conditional mixes a stored value with a temporary, so it yields a copy of the
            // list. The loop keeps that copy alive, but c and f must not be held beyond it.
            for (const json& c : o->contains("components") ? (*o)["components"] : json::array()) {
                if (c.value("type", "") != "PointerTrigger") continue;
                const json& f = c["fields"];
                // Exactly one handler per event, and this is checked before the [0] lookups below
                // depend on it.
                ASSERT_EQ(f["onPointerDown"].size(), 1u);
                ASSERT_EQ(f["onPointerUp"].size(), 1u);
                const std::string down = f["onPointerDown"][0].value("call", ""), up = f["onPointerUp"][0].value("call", "");
                EXPECT_TRUE(handlers.count(down)) << down;
                // A press without an entry in pairs is expected to have an empty release. So a
                // release name bound to the press, such as "MaskUp", gets past the check above,
                // being a known handler, but fails here.
                EXPECT_EQ(pairs.count(down) ? pairs.at(down) : "", up) << "a press must be released by its pair";
                // The comparison adds 1 for each trigger that starts with MaskDown, which is how a
                // dim is recognised.
                dims += down == "MaskDown";
            }
            for (const json& child : childrenOf(*o)) stack.push_back(&child);
        }
        // The map's pointers leave the level start dialog under them free to use.
        const bool onMap = path.find("Begin") != std::string::npos;
        // Only the BeginStep1 overlays of levels 10, 20 and 23 are let off; the other 34 need at
        // least one dim.
        if (!onMap) {
            EXPECT_GE(dims, 1) << "an overlay in play dims the screen";
        }
    }
}
