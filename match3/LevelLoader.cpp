/*
 * Turns Tiled maps saved as JSON into the level description held by the single LevelLoader, and
 * answers the weighted random draws made from it. A load gets its text by level number or from a
 * file, and both go through LoadLevelFromText, which reuses the last parse when text and tile
 * names are unchanged. ParseLevel then reads size, tileset, layers and properties in that order,
 * since each layer needs the tile names and the size read before it. The readers report trouble by
 * throwing LevelError, which ParseLevel turns into one line of error text. The loader's current
 * level is replaced only after a complete, successful read.
 */
#include "match3/LevelLoader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/Files.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"

// Claimed in Awake by the first loader and given up in OnDestroy by that same loader.
engine::Handle<LevelLoader> LevelLoader::instance;

// ---- name tables ------------------------------------------------------------------------

namespace {
// The order is the colour number less one: "blue" at index 0 is colour 1 and "yellow" at index 5
// is colour 6. The kind numbers below are computed from this position, so reordering the names
// would change which piece each picture stands for.
const char* const kColorNames[6] = {"blue", "green", "orange", "purple", "red", "yellow"};

// Builds picture name to kind by arithmetic on the fixed ITEM_TYPE numbers. For c = 2, "green" is
// 7, its column, row and bomb breakers are 8, 9 and 10, its gingerbread 30, its rock candy 43 and
// its x breaker 49. Renumbering ITEM_TYPE means changing these offsets as well.
std::unordered_map<std::string, ITEM_TYPE> BuildItemNames() {
    std::unordered_map<std::string, ITEM_TYPE> m;
    m["random_item"] = ITEM_TYPE::COOKIE_RAMDOM;
    m["rainbow"] = ITEM_TYPE::COOKIE_RAINBOW;
    for (int c = 1; c <= 6; ++c) {
        std::string color = kColorNames[c - 1];
        m[color] = ToItemType(4 * c - 1);
        m[color + "_column_breaker"] = ToItemType(4 * c);
        m[color + "_row_breaker"] = ToItemType(4 * c + 1);
        m[color + "_bomb_breaker"] = ToItemType(4 * c + 2);
        m[color + "_gingerbread"] = ToItemType(28 + c);
        m[color + "_rock_candy"] = ToItemType(41 + c);
        m[color + "_x_breaker"] = ToItemType(47 + c);
        // Chocolate has layers, not colours; it shares this loop only because it too has six
        // kinds. "chocolate_2" is 36.
        m["chocolate_" + std::to_string(c)] = ToItemType(34 + c);
    }
    m["marshmallow"] = ITEM_TYPE::MARSHMALLOW;
    m["generic_gingerbread"] = ITEM_TYPE::GINGERBREAD_RANDOM;
    m["generic_rock_candy"] = ITEM_TYPE::ROCK_CANDY_RANDOM;
    // Runs from "collectible_1" = 54 to "collectible_20" = 73.
    for (int n = 1; n <= 20; ++n) m["collectible_" + std::to_string(n)] = ToItemType(53 + n);
    return m;
}
}  // namespace

ITEM_TYPE ItemTypeFromName(const std::string& name) {
    // Built once, on the first call, then only read.
    static const std::unordered_map<std::string, ITEM_TYPE> table = BuildItemNames();
    auto it = table.find(name);
    // NONE means the name is no item. No name in the table maps to NONE, so callers can tell known
    // from unknown by it; the random placeholders count as known.
    return it == table.end() ? ITEM_TYPE::NONE : it->second;
}

TILE_TYPE TileTypeFromName(const std::string& name) {
    if (name == "pass_through_tile") return TILE_TYPE::PASS_THROUGH;
    if (name == "light_tile") return TILE_TYPE::LIGHT_TILE;
    if (name == "dark_tile") return TILE_TYPE::DARD_TILE;
    return TILE_TYPE::NONE;  // "none_tile" and anything unknown
}

// Like the other name lookups, this answers only for its own vocabulary: a cookie's picture yields
// NONE here, the same as an unknown name.
WAFFLE_TYPE WaffleTypeFromName(const std::string& name) {
    if (name == "waffle_1") return WAFFLE_TYPE::WAFFLE_1;
    if (name == "waffle_2") return WAFFLE_TYPE::WAFFLE_2;
    if (name == "waffle_3") return WAFFLE_TYPE::WAFFLE_3;
    return WAFFLE_TYPE::NONE;
}

CAGE_TYPE CageTypeFromName(const std::string& name) {
    return name == "cage_1" ? CAGE_TYPE::CAGE_1 : CAGE_TYPE::NONE;
}

// A picture name that some layer of the game knows.
bool KnownPicture(const std::string& name) {
    // "none_tile" needs its own test because TileTypeFromName gives NONE both for it and for names
    // it does not know.
    return name == "none_tile" || TileTypeFromName(name) != TILE_TYPE::NONE || WaffleTypeFromName(name) != WAFFLE_TYPE::NONE ||
           ItemTypeFromName(name) != ITEM_TYPE::NONE || CageTypeFromName(name) != CAGE_TYPE::NONE;
}

// ---- the description --------------------------------------------------------------------

void LevelDescription::Clear() {
    // The readers append to these lists, so they must be empty before a parse or the previous
    // level's cells and markers would stay in front of the new ones. Size, moves, star scores,
    // cake and target text are not reset because a successful parse always writes them. The tile
    // names are kept too.
    unknownParts.clear();
    tileLayerData.clear();
    waffleLayerData.clear();
    itemLayerData.clear();
    cageLayerData.clear();
    usingCookies.clear();
    usingColors.clear();
    cookieWeight.clear();
    usingGingerbreads.clear();
    gingerbreadWeight.clear();
    gingerbreadMarkers.clear();
    collectibleCollectColumnMarkers.clear();
    collectibleCollectNodeMarkers.clear();
    collectibleGenerateMarkers.clear();
    maxGingerbread = 0;
    // An inactive target is never written by ReadTarget, which returns early, so the reset is what
    // turns off a target of the previous level.
    target1Type = target2Type = target3Type = target4Type = TARGET_TYPE::NONE;
    target1Amount = target2Amount = target3Amount = target4Amount = 0;
    target1Color = target2Color = target3Color = target4Color = 0;
    collectibleMaxOnBoard = 0;
    marshmallowMoreThanTarget = 0;
}

namespace {
// Layer data counts tiles from 1 and keeps 0 for an empty cell, while the tileset numbers them
// from 0. Key 5 therefore looks up "4", and key 0 gives null without a lookup. The returned
// pointer belongs to the map and is valid only while that entry stays.
const std::string* NameOf(const std::unordered_map<std::string, std::string>& names, int key) {
    if (key <= 0) return nullptr;
    auto it = names.find(std::to_string(key - 1));
    return it == names.end() ? nullptr : &it->second;
}

// One weighted draw from `kinds`, as if each kind were put in a pool weight times. The pool is
// not materialised: a cumulative walk gives the same draw without allocating per weight unit.
// Draws one of `count` kinds by weight; a kind whose weight is not positive is never drawn. Kinds
// and weights are read in place, since a refill draws for every new piece.
template <class KindAt, class WeightAt>
ITEM_TYPE DrawWeighted(size_t count, KindAt kindAt, WeightAt weightAt) {
    // Summed in 64 bits, because a few large int weights can pass INT_MAX together.
    int64_t total = 0;
    for (size_t k = 0; k < count; ++k)
        if (weightAt(k) > 0) total += weightAt(k);
    if (total <= 0) return ITEM_TYPE::NONE;  // an empty pool has nothing to draw
    // The game's Range takes an int, so a larger total, such as two weights of 2,000,000,000, is
    // drawn from the 64-bit generator instead.
    int64_t pick = total <= INT_MAX ? engine::Random::Range(0, static_cast<int>(total))
                                    : static_cast<int64_t>(engine::Random::Game().Next() % static_cast<uint64_t>(total));
    // Each kind owns a stretch of numbers as long as its weight. With weights 5, 0, 3 the total is
    // 8; a pick of 5 is not below 5, becomes 0, passes over the zero weight and is below 3, so the
    // third kind is drawn.
    for (size_t k = 0; k < count; ++k) {
        const int weight = weightAt(k);
        // Must skip the same kinds the sum skipped: subtracting a negative weight would raise the
        // pick and shift the stretches of the kinds after it.
        if (weight <= 0) continue;
        if (pick < weight) return kindAt(k);
        pick -= weight;
    }
    return ITEM_TYPE::NONE;
}
}  // namespace

// The four converters share one signature, so ReadLayerData can take any of them as a member
// pointer. An empty cell, an unknown number and a picture from another vocabulary all come back as
// NONE.
TILE_TYPE LevelDescription::DataToTileType(int key) const {
    const std::string* name = NameOf(names, key);
    return name ? TileTypeFromName(*name) : TILE_TYPE::NONE;
}
WAFFLE_TYPE LevelDescription::DataToWaffleType(int key) const {
    const std::string* name = NameOf(names, key);
    return name ? WaffleTypeFromName(*name) : WAFFLE_TYPE::NONE;
}
ITEM_TYPE LevelDescription::DataToItemType(int key) const {
    const std::string* name = NameOf(names, key);
    return name ? ItemTypeFromName(*name) : ITEM_TYPE::NONE;
}
CAGE_TYPE LevelDescription::DataToCageType(int key) const {
    const std::string* name = NameOf(names, key);
    return name ? CageTypeFromName(*name) : CAGE_TYPE::NONE;
}

// Checks the range before the cast, so that a number outside 1 to 13 never becomes an enum value
// no switch expects.
TARGET_TYPE LevelDescription::DataToTargetType(int data) {
    return (data >= 1 && data <= 13) ? static_cast<TARGET_TYPE>(data) : TARGET_TYPE::NONE;
}

ITEM_TYPE LevelDescription::RandomCookie() const {
    // Only plain cookie kinds go into the pool.
    return DrawWeighted(
        std::min(usingCookies.size(), cookieWeight.size()), [this](size_t k) { return usingCookies[k]; },
        [this](size_t k) {
            // Plain cookies are 3, 7, 11, 15, 19 and 23, the numbers in this range that are one
            // short of a multiple of 4. Any other kind gets weight 0 and so cannot be drawn.
            const int v = ToInt(usingCookies[k]);
            return v >= 3 && v <= 23 && (v + 1) % 4 == 0 ? cookieWeight[k] : 0;
        });
}

// Draws by the cookie weights, so a colour is as likely as its cookie. Cookie 3 gives colour 1 and
// cookie 23 gives colour 6; with nothing to draw, RandomCookie returns NONE and the result is 0,
// which is no colour.
int LevelDescription::RandomColor() const {
    int v = ToInt(RandomCookie());
    return (v >= 3 && v <= 23 && (v + 1) % 4 == 0) ? (v + 1) / 4 : 0;
}

ITEM_TYPE LevelDescription::RandomGingerbread() const {
    // Only the six coloured kinds, 29 to 34, take part; the placeholder 28 is refused, so a draw
    // can never answer with another request for a random one. NONE comes back when the level uses
    // no gingerbread.
    return DrawWeighted(
        std::min(usingGingerbreads.size(), gingerbreadWeight.size()), [this](size_t k) { return usingGingerbreads[k]; },
        [this](size_t k) {
            const int v = ToInt(usingGingerbreads[k]);
            return v >= 29 && v <= 34 ? gingerbreadWeight[k] : 0;
        });
}

// ---- reading a level file ---------------------------------------------------------------

namespace {
using engine::Json;

// Thrown by the readers and caught in ParseLevel. The member is the path of the faulty value
// within the file, such as "layers[2].data[17]", and the problem says what is wrong with it. It
// does not derive from std::exception, so it needs its own catch.
struct LevelError {
    std::string member;
    std::string problem;
};

// Never returns, so the code after a failed check may use the value that was checked.
[[noreturn]] void Fail(const std::string& member, const std::string& problem) { throw LevelError{member, problem}; }

std::string Quote(const std::string& s) {
    // Keep the log line one line and short, whatever the file holds.
    std::string out = "\"";
    // Cuts by bytes at 40; a text of exactly 40 is shown whole, without the dots.
    for (char c : s.substr(0, 40)) out += (c == '\n' || c == '\r' || c == '"') ? '?' : c;
    if (s.size() > 40) out += "...";
    return out + "\"";
}

// The text form of a value: a text as it is, a number in decimal. Anything else has no text form.
std::optional<std::string> TextForm(const Json& v) {
    // Lets a property be written as "12" or as 12, since Tiled versions differ in this. Booleans,
    // null, arrays and objects yield nothing.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return v.dump();
    // A fractional number keeps its point in the text, so ParseDecimal refuses it later where an
    // integer is wanted.
    if (v.is_number_float()) return v.dump();
    return std::nullopt;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && IsSpace(s[a])) ++a;
    while (b > a && IsSpace(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// A decimal 32-bit integer, with an optional sign and surrounding blanks.
std::optional<int> ParseDecimal(const std::string& raw) {
    std::string s = Trim(raw);
    size_t k = 0;
    bool negative = false;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) negative = s[k++] == '-';
    // Nothing but blanks, or a sign alone, is not a number.
    if (k == s.size()) return std::nullopt;
    int64_t value = 0;
    for (; k < s.size(); ++k) {
        if (s[k] < '0' || s[k] > '9') return std::nullopt;
        value = value * 10 + (s[k] - '0');
        // Stops one past INT_MAX, which leaves room for the digits of INT_MIN and keeps the 64-bit
        // value from overflowing however long the text is. "2147483648" passes here and is refused
        // by the last range check, while "-2147483648" is accepted.
        if (value > int64_t(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

// Turns a failed parse into a LevelError that names the member, so callers can use the result
// without checking it.
int IntegerOf(const std::string& text, const std::string& member) {
    auto v = ParseDecimal(text);
    if (!v) Fail(member, Quote(text) + " is not a decimal integer");
    return *v;
}

// Keeps empty pieces, so positions match those in the file: "1,,2" gives three pieces. An empty
// text gives one empty piece, so the result is never empty.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(',', start);
        parts.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

std::string Piece(const std::string& member, size_t k) { return member + "[" + std::to_string(k) + "]"; }

// The map's properties, from either form Tiled writes: an object of texts (older versions) or an
// array of {name, type, value} (current versions, where values may be numbers).
class Properties {
public:
    // Stores pointers into the parsed JSON, not copies, so the map must outlive this object and
    // stay unchanged while it is used.
    explicit Properties(const Json& props) {
        if (props.is_object()) {
            for (auto it = props.begin(); it != props.end(); ++it) values_.emplace(it.key(), &it.value());
        } else if (props.is_array()) {
            for (size_t k = 0; k < props.size(); ++k) {
                const Json& p = props[k];
                std::string at = Piece("properties", k);
                if (!p.is_object()) Fail(at, "not an object");
                auto name = p.find("name");
                if (name == p.end() || !name->is_string()) Fail(at + ".name", "missing or not a text");
                auto value = p.find("value");
                if (value == p.end()) Fail(at + ".value", "missing");
                values_.emplace(name->get<std::string>(), &*value);  // the first of a repeated name wins
            }
        } else {
            Fail("properties", "not an object or an array");
        }
    }

    // Null means the property is absent; a property holding an empty text is still found.
    const Json* Find(const std::string& name) const {
        auto it = values_.find(name);
        return it == values_.end() ? nullptr : it->second;
    }

    // Requires presence, not content: an empty text is returned as it is, and the caller decides
    // whether that is acceptable.
    std::string Required(const std::string& name) const {
        const Json* v = Find(name);
        if (!v) Fail(Member(name), "missing");
        auto text = TextForm(*v);
        if (!text) Fail(Member(name), "not a text");
        return *text;
    }

    // Only absence gives nullopt. A value that is present but has no text form still fails the
    // read.
    std::optional<std::string> Optional(const std::string& name) const {
        const Json* v = Find(name);
        if (!v) return std::nullopt;
        auto text = TextForm(*v);
        if (!text) Fail(Member(name), "not a text");
        return text;
    }

    int RequiredInt(const std::string& name) const { return IntegerOf(Required(name), Member(name)); }

    static std::string Member(const std::string& name) { return "properties." + name; }

private:
    std::map<std::string, const Json*> values_;
};

// Reads a map side as a number or a text and holds it to 1..most, so later code can rely on a
// non-empty grid that fits the play scene.
int DimensionOf(const Json& map, const char* member, int most, const char* unit) {
    auto it = map.find(member);
    if (it == map.end()) Fail(member, "missing");
    auto text = TextForm(*it);
    if (!text) Fail(member, "not a number or a text");
    int v = IntegerOf(*text, member);
    if (v < 1) Fail(member, "must be at least 1, is " + std::to_string(v));
    if (v > most)
        Fail(member, "must be at most " + std::to_string(most) + " (the " + unit + " the play scene can show), is " +
                         std::to_string(v));
    return v;
}

// "../pieces/blue_bomb_breaker.png" -> "blue_bomb_breaker"
std::string PieceName(const std::string& image) {
    size_t slash = image.rfind('/');
    std::string file = slash == std::string::npos ? image : image.substr(slash + 1);
    // Cuts at the first dot of the file name, so "blue.old.png" would give "blue". With no dot the
    // whole name is kept.
    return file.substr(0, file.find('.'));
}

std::string ImageOf(const Json& tile, const std::string& member) {
    if (!tile.is_object()) Fail(member, "not an object");
    auto image = tile.find("image");
    if (image == tile.end()) Fail(member + ".image", "missing");
    if (!image->is_string()) Fail(member + ".image", "not a text");
    return image->get<std::string>();
}

// Fills names, the lookup behind all the layer converters, from the map's first tileset; further
// tilesets are not read. Tiles come either as an object keyed by number or as an array with an
// "id" in each entry, and both end up under the number written as text.
void ReadTileset(const Json& map, LevelDescription& out) {
    auto tilesets = map.find("tilesets");
    if (tilesets == map.end()) Fail("tilesets", "missing");
    if (!tilesets->is_array()) Fail("tilesets", "not an array");
    if (tilesets->empty()) Fail("tilesets[0]", "missing");
    const Json& first = (*tilesets)[0];
    if (!first.is_object()) Fail("tilesets[0]", "not an object");
    auto tiles = first.find("tiles");
    if (tiles == first.end())
        Fail("tilesets[0].tiles", first.contains("source") ? "missing (embed the tileset in the map)" : "missing");
    if (tiles->is_object()) {
        for (auto it = tiles->begin(); it != tiles->end(); ++it) {
            std::string image = ImageOf(it.value(), "tilesets[0].tiles." + it.key());
            out.names.emplace(it.key(), PieceName(image));  // an existing number keeps its first name
        }
    } else if (tiles->is_array()) {
        for (size_t k = 0; k < tiles->size(); ++k) {
            const Json& tile = (*tiles)[k];
            std::string at = Piece("tilesets[0].tiles", k);
            std::string image = ImageOf(tile, at);
            auto id = tile.find("id");
            if (id == tile.end()) Fail(at + ".id", "missing");
            // The type is tested first, because reading the value as an integer is meaningful only
            // once it is known to be one.
            if (!id->is_number_integer() || id->get<int64_t>() < 0 || id->get<int64_t>() > INT_MAX)
                Fail(at + ".id", "not a tile number");
            out.names.emplace(std::to_string(id->get<int64_t>()), PieceName(image));
        }
    } else {
        Fail("tilesets[0].tiles", "not an object or an array");
    }
}

template <class T>
void ReadLayerData(const Json& data, const std::string& member, LevelDescription& out,
                   T (LevelDescription::*convert)(int) const, std::vector<T>& into) {
    // Converts one layer cell by cell and appends to `into`, keeping the file's order. A repeated
    // layer name adds to the same list, so two full 4 x 3 layers give 24 values and fail the cell
    // count in ReadLayers.
    if (!data.is_array()) Fail(member, "not an array");
    into.reserve(into.size() + data.size());
    for (size_t k = 0; k < data.size(); ++k) {
        const Json& v = data[k];
        // Tiled marks a horizontally flipped tile in the top bit of the 32-bit number, so such a
        // cell is above INT_MAX and is refused here.
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > INT_MAX)
            Fail(Piece(member, k), v.is_number() ? v.dump() + " is not a tile number" : "not a number");
        int key = static_cast<int>(v.get<int64_t>());
        // Every non-zero key must be in names, which is what allows the plain at() further down.
        if (key != 0 && !out.names.contains(std::to_string(key - 1)))
            Fail(Piece(member, k), "tile number " + std::to_string(key - 1) + " is not in the tileset");
        into.push_back((out.*convert)(key));
        // A picture the game does not know leaves the cell empty; the level check refuses it.
        if (key != 0) {
            const std::string& name = out.names.at(std::to_string(key - 1));
            // The text doubles as the key for avoiding repeats: a picture used in fifty cells, or
            // on several layers, is listed once.
            const std::string said = "tilesets[0].tiles." + std::to_string(key - 1) + ".image: the picture \"" + name +
                                     "\" is not a piece, tile, waffle or cage the game knows";
            if (!KnownPicture(name) && std::find(out.unknownParts.begin(), out.unknownParts.end(), said) == out.unknownParts.end())
                out.unknownParts.push_back(said);
        }
    }
}

void ReadLayers(const Json& map, LevelDescription& out) {
    auto layers = map.find("layers");
    if (layers == map.end()) Fail("layers", "missing");
    if (!layers->is_array()) Fail("layers", "not an array");
    for (size_t k = 0; k < layers->size(); ++k) {
        const Json& layer = (*layers)[k];
        std::string at = Piece("layers", k);
        if (!layer.is_object()) Fail(at, "not an object");
        auto name = layer.find("name");
        if (name == layer.end() || !name->is_string()) Fail(at + ".name", "missing or not a text");
        const std::string& n = name->get_ref<const std::string&>();
        // Other layers are passed over before their data is looked at, so a map may carry layers
        // of its own, even ones without tile data.
        if (n != "tile_layer" && n != "waffle_layer" && n != "item_layer" && n != "cage_layer") continue;
        auto data = layer.find("data");
        if (data == layer.end()) Fail(at + ".data", "missing");
        std::string member = at + ".data";
        if (n == "tile_layer") ReadLayerData(*data, member, out, &LevelDescription::DataToTileType, out.tileLayerData);
        if (n == "waffle_layer")
            ReadLayerData(*data, member, out, &LevelDescription::DataToWaffleType, out.waffleLayerData);
        if (n == "item_layer") ReadLayerData(*data, member, out, &LevelDescription::DataToItemType, out.itemLayerData);
        if (n == "cage_layer") ReadLayerData(*data, member, out, &LevelDescription::DataToCageType, out.cageLayerData);
    }
    // The board reads every layer at every cell: a short or missing layer would send it past the
    // end of the list, a long one would shift every row.
    const int64_t cells = int64_t(out.row) * out.column;
    // A missing layer is caught here too: its list is empty, while the map has at least one cell.
    auto check = [&](const char* layer, size_t size) {
        if (int64_t(size) != cells)
            Fail(std::string("layers.") + layer,
                 std::to_string(size) + " values for a " + std::to_string(out.column) + " x " +
                     std::to_string(out.row) + " map (" + std::to_string(cells) + " cells)");
    };
    check("tile_layer", out.tileLayerData.size());
    check("waffle_layer", out.waffleLayerData.size());
    check("item_layer", out.itemLayerData.size());
    check("cage_layer", out.cageLayerData.size());
}

// Appends the integer of every non-empty piece of an optional comma list.
void ReadMarkers(const Properties& props, const std::string& name, std::vector<int>& into) {
    // An absent property leaves the list empty. Blank pieces are skipped but still counted in the
    // position an error reports, so "3,,x" blames piece 2.
    auto text = props.Optional(name);
    if (!text) return;
    auto parts = Split(*text);
    for (size_t k = 0; k < parts.size(); ++k)
        if (!Trim(parts[k]).empty()) into.push_back(IntegerOf(parts[k], Piece(Properties::Member(name), k)));
}

// Leaves `into` alone when the property is absent or empty, which keeps the 0 set by Clear. A text
// of blanks only is not empty and fails as a number.
void ReadOptionalInt(const Properties& props, const std::string& name, int& into) {
    auto text = props.Optional(name);
    if (text && !text->empty()) into = IntegerOf(*text, Properties::Member(name));
}

void ReadTarget(const Properties& props, int n, TARGET_TYPE& type, int& amount, int& color,
                std::vector<std::string>& unknown) {
    // Reads "type,amount" or "type,amount,colour": "2,30,1" becomes a COOKIE target of 30 in
    // colour 1. The property must exist for each of the four targets, even if it is empty.
    std::string name = "target_" + std::to_string(n);
    std::string member = Properties::Member(name);
    auto parts = Split(props.Required(name));
    if (parts.size() < 2) return;  // empty or a single value: the target stays inactive
    const int given = IntegerOf(parts[0], Piece(member, 0));
    type = LevelDescription::DataToTargetType(given);
    // An unknown type leaves the target inactive; the level check refuses it.
    if (type == TARGET_TYPE::NONE && given != 0)
        unknown.push_back(member + ": the target type " + std::to_string(given) + " is not one the game knows (1 to 13)");
    amount = IntegerOf(parts[1], Piece(member, 1));
    // The colour is taken only from exactly three pieces; otherwise it keeps the 0 from Clear.
    if (parts.size() == 3) color = IntegerOf(parts[2], Piece(member, 2));
}

void ReadProperties(const Json& map, LevelDescription& out) {
    auto it = map.find("properties");
    if (it == map.end()) Fail("properties", "missing");
    Properties props(*it);

    // Colours: six flags in the order blue, green, orange, purple, red, yellow, one weight each.
    auto flags = Split(props.Required("cookies"));
    // Flags and weights are matched by position. Flags "1,0,1" with weights "50,20,30" give
    // cookies 3 and 11 with weights 50 and 30. Weights beyond the last flag are ignored.
    auto weights = Split(props.Required("cookies_weight"));
    for (size_t k = 0; k < flags.size(); ++k) {
        int flag = IntegerOf(flags[k], Piece("properties.cookies", k));
        if (k >= weights.size())
            Fail("properties.cookies_weight",
                 std::to_string(weights.size()) + " weights for " + std::to_string(flags.size()) + " flags");
        int weight = IntegerOf(weights[k], Piece("properties.cookies_weight", k));
        // Comes after both numbers are parsed, so a malformed weight is reported even for a colour
        // that is switched off.
        if (flag != 1) continue;
        if (k <= 5) {
            out.usingCookies.push_back(ToItemType(4 * int(k + 1) - 1));
            out.usingColors.push_back(int(k) + 1);
        }
        // Kinds and weights must stay aligned by index. A flag past the sixth adds a weight
        // without a kind, but only after all the pairs, and RandomCookie stops at the shorter
        // list.
        out.cookieWeight.push_back(weight);
    }

    auto gingerbread = props.Optional("gingerbread");
    // Gingerbread is optional: an empty flag list, or an empty weight list, leaves both lists
    // empty. Flags without any weight property fail the read.
    if (gingerbread && !gingerbread->empty()) {
        auto gw = props.Optional("gingerbread_weight");
        if (!gw) Fail("properties.gingerbread_weight", "missing (required with gingerbread)");
        if (!gw->empty()) {
            auto gflags = Split(*gingerbread);
            auto gweights = Split(*gw);
            for (size_t k = 0; k < gflags.size(); ++k) {
                int flag = IntegerOf(gflags[k], Piece("properties.gingerbread", k));
                if (k >= gweights.size())
                    Fail("properties.gingerbread_weight",
                         std::to_string(gweights.size()) + " weights for " + std::to_string(gflags.size()) + " flags");
                int weight = IntegerOf(gweights[k], Piece("properties.gingerbread_weight", k));
                if (flag != 1) continue;
                // The third flag, k = 2, gives 29 + 2 = 31, GINGERBREAD_3.
                if (k <= 5) out.usingGingerbreads.push_back(ToItemType(ToInt(ITEM_TYPE::GINGERBREAD_1) + int(k)));
                out.gingerbreadWeight.push_back(weight);
            }
        }
    }
    ReadOptionalInt(props, "gingerbread_max_on_board", out.maxGingerbread);
    ReadMarkers(props, "gingerbread_generate_marker", out.gingerbreadMarkers);

    // From here to the cake value the numbers are required, because Clear does not reset them and
    // a gap would let the previous level's value through.
    out.moves = props.RequiredInt("moves");
    // A level without a move could never end.
    if (out.moves < 1) Fail("properties.moves", "must be at least 1, is " + std::to_string(out.moves));
    ReadTarget(props, 1, out.target1Type, out.target1Amount, out.target1Color, out.unknownParts);
    ReadTarget(props, 2, out.target2Type, out.target2Amount, out.target2Color, out.unknownParts);
    ReadTarget(props, 3, out.target3Type, out.target3Amount, out.target3Color, out.unknownParts);
    ReadTarget(props, 4, out.target4Type, out.target4Amount, out.target4Color, out.unknownParts);

    out.score1Star = props.RequiredInt("score_1_star");
    out.score2Star = props.RequiredInt("score_2_star");
    out.score3Star = props.RequiredInt("score_3_star");
    out.cake = props.RequiredInt("cake");
    // Looked up directly rather than through Required, since any JSON value will do: what is not a
    // text is stored in its JSON spelling.
    const Json* text = props.Find("target_text");
    if (!text) Fail("properties.target_text", "missing");
    out.targetText = text->is_string() ? text->get<std::string>() : text->dump();

    ReadMarkers(props, "collectible_collect_marker", out.collectibleCollectColumnMarkers);
    ReadMarkers(props, "collectible_collect_node_marker", out.collectibleCollectNodeMarkers);
    ReadMarkers(props, "collectible_generate_marker", out.collectibleGenerateMarkers);
    ReadOptionalInt(props, "collectible_max_on_board", out.collectibleMaxOnBoard);
    ReadOptionalInt(props, "marshmallow_more_than_target", out.marshmallowMoreThanTarget);
}
}  // namespace

// Expects `out` to have been cleared, as the readers append. On false, `error` holds the reason
// and `out` may be partly filled, so the caller must discard it.
bool LevelLoader::ParseLevel(const std::string& text, LevelDescription& out, std::string& error) {
    // Tiled saves maps as TMX (XML) unless told otherwise: say what to do instead of where the JSON broke.
    const size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    // Leading blanks and a UTF-8 byte order mark are skipped before this test. An empty text falls
    // through to the JSON parser, which reports it.
    if (first != std::string::npos && text[first] == '<') {
        error = "file: a Tiled map in TMX (XML), not JSON; save it as JSON (File › Export As)";
        return false;
    }
    Json map;
    try {
        map = Json::parse(text);
    } catch (const Json::parse_error& e) {
        error = "file: not valid JSON (byte " + std::to_string(e.byte) + ")";
        return false;
    } catch (const Json::exception& e) {  // a number too large for any type, and the like
        error = std::string("file: not valid JSON (") + e.what() + ")";
        return false;
    }
    if (!map.is_object()) {
        error = "file: not a JSON object";
        return false;
    }
    try {
        // The order matters: ReadLayers counts cells against these two sizes and looks its tiles
        // up in the names ReadTileset fills.
        out.column = DimensionOf(map, "width", kMaxColumns, "columns");
        out.row = DimensionOf(map, "height", kMaxRows, "rows");
        ReadTileset(map, out);
        ReadLayers(map, out);
        ReadProperties(map, out);
    } catch (const LevelError& e) {
        error = e.member + ": " + e.problem;
        return false;
    } catch (const std::exception& e) {  // the JSON library's own complaints, should any get through
        error = std::string("file: ") + e.what();
        return false;
    }
    return true;
}

namespace {
// The last level text read and what came of it. The level lab and the benchmark play one level
// thousands of times in a process; the key is the text itself (with the tile numbering it was
// read against, the only part of the old description a read depends on), so a level saved again
// in Tiled is read again.
struct LastRead {
    // False until a read has been stored whole; the other fields mean nothing before that.
    bool any = false;
    std::string text;
    std::unordered_map<std::string, std::string> names;
    bool ok = false;
    std::string error;
    LevelDescription description;
};
// One record for the process, shared by every loader and replaced by each new text.
LastRead& Last() {
    static LastRead last;
    return last;
}
}  // namespace

bool LevelLoader::LoadLevelFromText(const std::string& text, const std::string& name) {
    LastRead& last = Last();
    // The names are compared as they were before the read, and a success adds to them. Loading the
    // same text twice from empty names therefore parses twice; from the third load on, the stored
    // result is used.
    if (!last.any || last.text != text || last.names != names) {
        // Dropped first, so that an exception part way through cannot leave a half-updated record
        // that looks valid.
        last.any = false;
        // Parsing works on a copy, so a bad file leaves the level now in the loader untouched.
        LevelDescription loaded = *this;  // names carry over; the rest is cleared or overwritten
        loaded.Clear();
        last.error.clear();
        last.ok = ParseLevel(text, loaded, last.error);
        // Failures are remembered as well: the same bad text gives the same error again without
        // another parse.
        last.description = last.ok ? std::move(loaded) : LevelDescription{};
        last.text = text;
        last.names = names;
        last.any = true;
    }
    if (!last.ok) {
        lastError = last.error;
        engine::Log::Info("LevelLoader: level ", name, ": ", last.error);
        return false;
    }
    lastError.clear();
    // Assigns only the description part; the loader's level number, fileName and lastError are not
    // part of it and stay.
    static_cast<LevelDescription&>(*this) = last.description;
    return true;
}

bool LevelLoader::LoadLevel(bool debug) {
    // The change lasts: level stays 999 after the call.
    if (debug) level = 999;
    std::string path = "Levels/" + std::to_string(level);
    std::string error;
    auto text = engine::Resources::LoadKeptText(path, kLevelFile, &error);
    if (!text) {
        lastError = error;
        engine::Log::Info("LevelLoader: level ", level, ": ", error);
        return false;
    }
    if (!LoadLevelFromText(*text, std::to_string(level))) return false;
    // Forgotten only after success, so the title stops naming a file played earlier.
    fileName.clear();
    return true;
}

// Plays a level from any path. It does not touch the level number, and Title shows the file's name
// only while that number is 0.
bool LevelLoader::LoadLevelFromFile(const std::string& path) {
    std::string error;
    auto text = engine::ReadFileOfKind(path, kLevelFile, error);
    if (!text) {
        lastError = error;
        engine::Log::Info("LevelLoader: level ", path, ": ", error);
        return false;
    }
    if (!LoadLevelFromText(*text, path)) return false;
    // Keeps the name without its folders; Title drops the extension as well.
    fileName = std::filesystem::path(path).filename().string();
    return true;
}

// Gives the numbered title unless the level is 0 and came from a file. Width is counted in narrow
// letters: twelve fit whole, while "my_long_level_7", at fifteen, becomes "my_long_lev…".
std::string LevelLoader::Title() const {
    if (level != 0 || fileName.empty()) return engine::Tr("关卡 ") + engine::Num(level);
    // The top bar has room for about twelve narrow letters (a Chinese one is two wide): a longer
    // name keeps its start and ends in "…".
    constexpr int kRoom = 12;
    const std::string name = std::filesystem::path(fileName).stem().string();
    int width = 0;
    size_t fits = 0;  // bytes of the whole letters that fit with room for the "…"
    for (size_t k = 0; k < name.size();) {
        const auto lead = static_cast<unsigned char>(name[k]);
        // The first byte of a UTF-8 letter tells its length. Stepping by whole letters keeps the
        // cut from falling inside one.
        const size_t bytes = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // Letters of three or four bytes, Chinese among them, count as two wide. Six of them fill
        // the room exactly; seven are cut to five and the "…".
        width += lead >= 0xE0 ? 2 : 1;
        k += bytes;
        // Leaves one place for the "…". The min keeps the cut inside the text if its last letter
        // is incomplete.
        if (width <= kRoom - 1) fits = std::min(k, name.size());
    }
    return width > kRoom ? name.substr(0, fits) + "…" : name;
}

void LevelLoader::Awake() {
    // The first loader to wake becomes the shared one and survives scene changes, so the level it
    // holds is still there in the next scene.
    if (!instance) {
        instance = this;
        engine::KeepAcrossScenes(entity());
    } else if (instance.get() != this) {
        engine::Destroy(entity());  // the map scene visited again brings a second copy
    }
}

void LevelLoader::OnDestroy() {
    // A surplus copy destroyed by Awake also comes through here, and it must not clear the handle
    // to the loader that stays.
    if (instance.get() == this) instance.reset();
}
