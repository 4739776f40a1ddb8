// The level check. It reads the description the way the board plays it: pieces rest only on light
// and dark tiles, fall through pass-through gaps, enter at the top of columns open to the top and
// slide diagonally into cells below a blocked column; collectibles leave only at exits; gingerbread
// men appear at the bottom of their marker columns.
#include "app/LevelCheck.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kColours = 6;
constexpr int kCollectibles = 20;
// A message names this many cells and gives the rest as a number.
constexpr size_t kMostCellsNamed = 6;

const char* const kColourNames[] = {"blue", "green", "orange", "purple", "red", "yellow"};

std::string ColourName(int colour) {
    return colour >= 1 && colour <= kColours ? kColourNames[colour - 1] : "colour " + std::to_string(colour);
}

// The predicates below work on the numeric codes of the item types, so a change to the numbering
// of ITEM_TYPE must be carried over to their ranges and remainders.
int Code(ITEM_TYPE t) { return ToInt(t); }
bool Between(ITEM_TYPE t, int low, int high) { return Code(t) >= low && Code(t) <= high; }
// Codes 3 to 26 hold four pieces for each of the six colours. Colour 1 has 3 (plain), 4 and 5
// (column or row breaker) and 6 (bomb breaker); colour 2 starts again at 7. The remainder by 4
// therefore tells the kind.
bool IsPlainCookie(ITEM_TYPE t) { return Between(t, 3, 26) && (Code(t) + 1) % 4 == 0; }
// Holds for the four codes of a colour alike: 3 gives 4 / 4 = 1, 6 gives 7 / 4 = 1, and 7 gives 8
// / 4 = 2. Outside 3 to 26 the result means nothing, so test the kind first.
int CookieColour(ITEM_TYPE t) { return (Code(t) + 1) / 4; }
bool IsColumnOrRowBreaker(ITEM_TYPE t) { return Between(t, 3, 26) && (Code(t) % 4 == 0 || Code(t) % 4 == 1); }
bool IsBombBreaker(ITEM_TYPE t) { return Between(t, 3, 26) && Code(t) % 4 == 2; }
bool IsXBreaker(ITEM_TYPE t) { return Between(t, 48, 53); }
bool IsGingerbread(ITEM_TYPE t) { return Between(t, 28, 34); }
bool IsChocolate(ITEM_TYPE t) { return Between(t, 35, 40); }
// Code 35 is one layer and code 40 is six; call it only for a piece that passed IsChocolate.
int ChocolateLayers(ITEM_TYPE t) { return Code(t) - 34; }
bool IsRockCandy(ITEM_TYPE t) { return Between(t, 41, 47); }
bool IsCollectible(ITEM_TYPE t) { return Between(t, 54, 73); }
// Code 54 is number 1 and code 73 is number 20, which has to agree with kCollectibles.
int CollectibleNumber(ITEM_TYPE t) { return Code(t) - 53; }

// The grid as the fall rules see it.
class Grid {
public:
    // The description is kept by reference and must outlive the grid.
    explicit Grid(const LevelDescription& d) : d_(d) {}
    int rows() const { return d_.row; }
    int columns() const { return d_.column; }
    int cells() const { return d_.row * d_.column; }
    bool Inside(int i, int j) const { return i >= 0 && j >= 0 && i < d_.row && j < d_.column; }
    // Row by row: in a grid 9 wide, row 2, column 3 is 2 * 9 + 3 = 21. Check Inside first, since
    // row 2, column -1 would give 17, the last cell of row 1. The cell markers of a level use the
    // same numbering.
    int Order(int i, int j) const { return i * d_.column + j; }

    // These four lookups answer NONE outside the grid and beyond the end of a layer, so callers
    // may ask about neighbours without checking the edges.
    TILE_TYPE Tile(int i, int j) const { return At(d_.tileLayerData, i, j, TILE_TYPE::NONE); }
    ITEM_TYPE Item(int i, int j) const { return At(d_.itemLayerData, i, j, ITEM_TYPE::NONE); }
    WAFFLE_TYPE Waffle(int i, int j) const { return At(d_.waffleLayerData, i, j, WAFFLE_TYPE::NONE); }
    CAGE_TYPE Cage(int i, int j) const { return At(d_.cageLayerData, i, j, CAGE_TYPE::NONE); }
    // Holds pieces: a light or dark tile.
    bool Stores(int i, int j) const {
        TILE_TYPE t = Tile(i, j);
        return Inside(i, j) && (t == TILE_TYPE::LIGHT_TILE || t == TILE_TYPE::DARD_TILE);
    }
    // Lets falling pieces through: any tile at all.
    bool Passes(int i, int j) const { return Inside(i, j) && Tile(i, j) != TILE_TYPE::NONE; }
    // New pieces are made here: every cell above can be fallen through.
    bool MakesPieces(int i, int j) const {
        // The top row has nothing above it, so a storing cell there passes at once. Further down,
        // one cell without a tile ends it for the rest of the column. Storing cells beneath other
        // storing cells pass too, so the answer is that the column is open above this cell, not
        // that it is the topmost one.
        if (!Stores(i, j)) return false;
        for (int k = 0; k < i; ++k)
            if (!Passes(k, j)) return false;
        return true;
    }

    std::string CellName(int i, int j) const {
        return "cell " + std::to_string(Order(i, j)) + " (row " + std::to_string(i) + ", column " +
               std::to_string(j) + ")";
    }

    // Counts the storing cells whose piece (or waffle, cage) passes the test.
    template <class Test>
    int Count(Test test) const {
        // The test's result is added, not just counted: a bool gives the number of cells, while a
        // number gives a sum, so waffle values 2, 1 and 0 make 3. Cells that hold no pieces are
        // left out before the test runs.
        int n = 0;
        for (int i = 0; i < rows(); ++i)
            for (int j = 0; j < columns(); ++j)
                if (Stores(i, j)) n += test(i, j);
        return n;
    }

    // Which cells can ever be given a piece by a refill: made there, fallen into from above, or
    // slid into from the cell above on either side, through gaps too.
    std::vector<bool> Refillable() const {
        // One pass from the top is enough, because a cell depends on its own column above it and
        // on the row above, which is already filled in. Pass-through cells are marked as well,
        // since they hand pieces on; a caller interested in resting places must also ask Stores.
        std::vector<bool> reach(static_cast<size_t>(cells()), false);
        // Cells off the board count as not reached, so the first row and the side columns need no
        // cases of their own.
        auto at = [&](int i, int j) { return Inside(i, j) && reach[static_cast<size_t>(Order(i, j))]; };
        for (int i = 0; i < rows(); ++i)
            for (int j = 0; j < columns(); ++j)
                reach[static_cast<size_t>(Order(i, j))] =
                    Passes(i, j) && (MakesPieces(i, j) || at(i - 1, j) || at(i - 1, j - 1) || at(i - 1, j + 1));
        return reach;
    }

    // The storing cells a piece standing on `from` can get to: swapped to a neighbour, fallen or slid
    // down (through gaps too). A collectible goes no further than this.
    std::vector<bool> Travel(const std::vector<std::pair<int, int>>& from) const {
        // A search with a work list. A cell is marked when it is put on the list, not when it is
        // taken off, so it enters once and the search ends even though swaps lead back and forth
        // between neighbours.
        std::vector<bool> seen(static_cast<size_t>(cells()), false);
        std::vector<std::pair<int, int>> work;
        auto visit = [&](int i, int j) {
            if (!Stores(i, j) || seen[static_cast<size_t>(Order(i, j))]) return;
            seen[static_cast<size_t>(Order(i, j))] = true;
            work.emplace_back(i, j);
        };
        for (auto [i, j] : from) visit(i, j);
        while (!work.empty()) {
            auto [i, j] = work.back();
            work.pop_back();
            // Swaps go in four directions, upwards too, so a piece can climb through joined
            // storing cells. Across a gap it can only go down.
            visit(i - 1, j);
            visit(i + 1, j);
            visit(i, j - 1);
            visit(i, j + 1);
            // Down through pass-through gaps, straight or diagonally, to the next cell that holds.
            std::vector<std::pair<int, int>> gaps = {{i, j}};
            // Belongs to the one cell being expanded. Neighbouring gaps share cells below them,
            // and without this set the same gap would be walked again for each way into it.
            std::set<int> crossed;
            while (!gaps.empty()) {
                auto [gi, gj] = gaps.back();
                gaps.pop_back();
                for (int dj = -1; dj <= 1; ++dj) {
                    int ni = gi + 1, nj = gj + dj;
                    if (!Passes(ni, nj)) continue;
                    // The walk stops at the first cell that holds pieces; what lies beyond is
                    // explored when that cell's own turn comes. With a full row of gaps under
                    // column 4, the gaps at columns 3 to 5 lead to storing cells at columns 2 to 6
                    // one row further down.
                    if (Stores(ni, nj)) visit(ni, nj);
                    else if (crossed.insert(Order(ni, nj)).second) gaps.emplace_back(ni, nj);
                }
            }
        }
        return seen;
    }

private:
    template <class T>
    T At(const std::vector<T>& layer, int i, int j, T none) const {
        // The range test has to come before Order, which would map some outside positions onto
        // real cells. A layer left empty reads as `none` throughout.
        if (!Inside(i, j)) return none;
        size_t k = static_cast<size_t>(Order(i, j));
        return k < layer.size() ? layer[k] : none;
    }
    const LevelDescription& d_;
};

// The longest straight line of storing cells, across or down.
int LongestLine(const Grid& g) {
    // `run` is the length of the line ending at the current cell and falls to 0 where nothing is
    // stored. Cells yes, yes, no, yes, yes, yes give 1, 2, 0, 1, 2, 3, so the best is 3. It starts
    // anew for each row and column, so lines do not wrap round the edge.
    int best = 0;
    for (int i = 0; i < g.rows(); ++i)
        for (int j = 0, run = 0; j < g.columns(); ++j) best = std::max(best, run = g.Stores(i, j) ? run + 1 : 0);
    for (int j = 0; j < g.columns(); ++j)
        for (int i = 0, run = 0; i < g.rows(); ++i) best = std::max(best, run = g.Stores(i, j) ? run + 1 : 0);
    return best;
}

// Whether a run of three across and one of three down can cross anywhere (an L, T or cross).
bool HasCrossing(const Grid& g) {
    // Counts the starting cell and then walks both ways from it. The start is taken as storing
    // without a test, so the caller checks that first; the walks end at the board's edge because
    // Stores is false there.
    auto line = [&](int i, int j, int di, int dj) {
        int n = 1;
        for (int k = 1; g.Stores(i + k * di, j + k * dj); ++k) ++n;
        for (int k = 1; g.Stores(i - k * di, j - k * dj); ++k) ++n;
        return n;
    };
    // The shared cell may be the end or the middle of either run, so corners, T shapes and crosses
    // are all found. The test looks at the shape of the board alone, not at the pieces on it.
    for (int i = 0; i < g.rows(); ++i)
        for (int j = 0; j < g.columns(); ++j)
            if (g.Stores(i, j) && line(i, j, 0, 1) >= 3 && line(i, j, 1, 0) >= 3) return true;
    return false;
}

// "target 2" or "targets 1 and 3"
std::string SlotNames(const std::vector<int>& slots) {
    // The last joint is "and", the earlier ones commas: slots 1, 2 and 4 give "targets 1, 2 and
    // 4".
    std::string out = slots.size() == 1 ? "target " : "targets ";
    for (size_t k = 0; k < slots.size(); ++k) {
        if (k) out += k + 1 == slots.size() ? " and " : ", ";
        out += std::to_string(slots[k]);
    }
    return out;
}

// Runs the separate checks over one description and gathers their messages in the order the checks
// are called. The checks only add to `problems_` and do not read it, so one failing check does not
// hide another. The list is not cleared between runs, so use one object for one Run.
class Checker {
public:
    explicit Checker(const LevelDescription& d) : d_(d), g_(d) {}

    std::vector<std::string> Run() {
        // Has to be the first test: later code sizes vectors by the number of cells and divides by
        // the number of columns.
        if (d_.row <= 0 || d_.column <= 0) {
            Say("the grid is empty (width " + std::to_string(d_.column) + ", height " + std::to_string(d_.row) + ")");
            return problems_;
        }
        Layers();
        // Adding 1 for each storing cell gives their number. With none, the remaining checks would
        // just repeat this one cause in other words, so the run ends here.
        if (g_.Count([](int, int) { return 1; }) == 0) {
            Say("no cell can hold a piece: the tile layer has no light or dark tile");
            return problems_;
        }
        if (d_.moves <= 0) Say("the level gives " + std::to_string(d_.moves) + " moves; it needs at least 1");
        Stars();
        Colours();
        Targets();
        Markers();
        Collectibles();
        Cells();
        return problems_;
    }

private:
    void Say(std::string problem) { problems_.push_back(std::move(problem)); }

    void Layers() {
        const std::pair<const char*, size_t> layers[] = {{"tile_layer", d_.tileLayerData.size()},
                                                         {"waffle_layer", d_.waffleLayerData.size()},
                                                         {"item_layer", d_.itemLayerData.size()},
                                                         {"cage_layer", d_.cageLayerData.size()}};
        const size_t cells = static_cast<size_t>(g_.cells());
        // The tile layer must have the exact size; the other three may also be empty, which means
        // nothing is placed there. A wrong size does not stop the run, because reads beyond a
        // layer's end give NONE.
        for (auto [name, size] : layers)
            if (size != cells && (size != 0 || std::string(name) == "tile_layer"))
                Say(std::string(name) + " holds " + std::to_string(size) + " cells, but the grid " +
                    std::to_string(d_.column) + "×" + std::to_string(d_.row) + " has " + std::to_string(cells));
    }

    void Stars() {
        // The comparisons are strict, so equal scores such as 1000, 1000 and 2000 are reported
        // too.
        if (d_.score1Star > 0 && d_.score1Star < d_.score2Star && d_.score2Star < d_.score3Star) return;
        Say("star scores are out of order: 1 star at " + std::to_string(d_.score1Star) + ", 2 stars at " +
            std::to_string(d_.score2Star) + ", 3 stars at " + std::to_string(d_.score3Star) +
            " (they must rise, starting above 0)");
    }

    // Colours that new pieces can have.
    bool Drops(int colour) const {
        // Colours and weights are paired by position, and the shorter list sets the end. A colour
        // listed without a weight, or with a weight of 0, does not drop.
        for (size_t k = 0; k < d_.usingColors.size() && k < d_.cookieWeight.size(); ++k)
            if (d_.usingColors[k] == colour && d_.cookieWeight[k] > 0) return true;
        return false;
    }
    bool DropsAny() const {
        // Looks for the known colours 1 to 6, so a weight given to some other number does not
        // count as a source of pieces.
        for (int c = 1; c <= kColours; ++c)
            if (Drops(c)) return true;
        return false;
    }
    bool AnyCellMakesPieces() const {
        return g_.Count([&](int i, int j) { return g_.MakesPieces(i, j); }) > 0;
    }

    void Colours() {
        if (!DropsAny())
            Say("no cookie colour has a positive weight (cookies, cookies_weight), so no new piece can ever come");
    }

    // What one kind of target asks for in total, with the numbers (from 1) of the slots that ask
    // for it.
    struct Demand {
        std::vector<int> slots;
        int amount = 0;
    };

    void Targets() {
        const TARGET_TYPE types[] = {d_.target1Type, d_.target2Type, d_.target3Type, d_.target4Type};
        const int amounts[] = {d_.target1Amount, d_.target2Amount, d_.target3Amount, d_.target4Amount};
        const int colours[] = {d_.target1Color, d_.target2Color, d_.target3Color, d_.target4Color};
        // Slots of one kind (and colour) share what the board can give.
        std::map<std::pair<TARGET_TYPE, int>, Demand> demands;
        // The map sorts by type, so this list keeps the order in which the kinds first appear, and
        // the messages follow the slots.
        std::vector<std::pair<TARGET_TYPE, int>> order;
        bool any = false;
        for (int k = 0; k < 4; ++k) {
            if (types[k] == TARGET_TYPE::NONE) continue;
            any = true;
            // A slot with a bad amount is reported and kept out of the sums, where a negative
            // number would hide a real demand. It still counts as a target, so the message about a
            // level without targets does not appear as well.
            if (amounts[k] <= 0) {
                Say("target " + std::to_string(k + 1) + " asks for " + std::to_string(amounts[k]) +
                    "; a target needs an amount of at least 1");
                continue;
            }
            // The colour field matters for these two kinds, and for collectibles it holds their
            // number. For the others it is replaced by 0, so that two cage slots with different
            // leftover colours still share one demand.
            const bool coloured = types[k] == TARGET_TYPE::COOKIE || types[k] == TARGET_TYPE::COLLECTIBLE;
            auto key = std::make_pair(types[k], coloured ? colours[k] : 0);
            if (!demands.count(key)) order.push_back(key);
            demands[key].slots.push_back(k + 1);
            demands[key].amount += amounts[k];
        }
        if (!any) Say("the level has no target, so there is nothing to play for");
        for (const auto& key : order) Target(key.first, key.second, demands[key]);
    }

    // "target 1 needs 20 blue cookies, but " + why
    void Short(const Demand& want, const std::string& one, const std::string& many, const std::string& why) {
        // Verb and noun are chosen apart: the verb follows the number of slots, the noun follows
        // the amount. One slot can need 20 cages, and two slots together need at least 2.
        Say(SlotNames(want.slots) + " need" + (want.slots.size() == 1 ? "s " : " ") + std::to_string(want.amount) +
            " " + (want.amount == 1 ? one : many) + ", but " + why);
    }
    static std::string Has(int n) { return std::to_string(n); }

    // Adds at most one problem for a demand. Silence means that no shortage was found by these
    // tests, not that the level can be won within its moves.
    void Target(TARGET_TYPE type, int colour, const Demand& want) {
        const std::string slots = SlotNames(want.slots);
        switch (type) {
            case TARGET_TYPE::NONE:
            case TARGET_TYPE::SCORE: return;
            case TARGET_TYPE::COOKIE: {
                // Settled before the counting below, because a colour outside 1 to 6 has no name
                // to report and no piece to match.
                if (colour < 1 || colour > kColours) {
                    Say(slots + " count" + (want.slots.size() == 1 ? "s" : "") + " cookies of colour " +
                        std::to_string(colour) + ", which no cookie has (colours are 1 to 6)");
                    return;
                }
                // A colour that drops into at least one open column is taken as a supply without
                // end. Both parts are needed: a weight is of no use when no column is open.
                // Otherwise the plain cookies placed at the start are the whole supply.
                if (Drops(colour) && AnyCellMakesPieces()) return;
                int placed = g_.Count([&](int i, int j) {
                    ITEM_TYPE t = g_.Item(i, j);
                    return IsPlainCookie(t) && CookieColour(t) == colour;
                });
                const std::string name = ColourName(colour);
                if (placed < want.amount)
                    Short(want, name + " cookie", name + " cookies",
                          "no " + name + " cookie ever drops in and the board starts with " + Has(placed));
                return;
            }
            case TARGET_TYPE::MARSHMALLOW: {
                int placed = g_.Count([&](int i, int j) { return g_.Item(i, j) == ITEM_TYPE::MARSHMALLOW; });
                // A cell that makes new pieces is enough to accept the target here; the placed
                // marshmallows matter when no column is open.
                if (placed < want.amount && !AnyCellMakesPieces())
                    Short(want, "marshmallow", "marshmallows",
                          "no cell makes new pieces and the board starts with " + Has(placed));
                return;
            }
            case TARGET_TYPE::WAFFLE: {
                // The numeric value of a waffle is its number of levels, so a cell can count more
                // than once. Waffles on cells that hold no pieces are not included.
                int levels = g_.Count([&](int i, int j) { return static_cast<int>(g_.Waffle(i, j)); });
                if (levels < want.amount)
                    Short(want, "waffle level", "waffle levels", "the cells that hold pieces have " + Has(levels));
                return;
            }
            case TARGET_TYPE::CAGE: {
                int cages = g_.Count([&](int i, int j) { return g_.Cage(i, j) == CAGE_TYPE::CAGE_1; });
                if (cages < want.amount) Short(want, "cage", "cages", "the cells that hold pieces have " + Has(cages));
                return;
            }
            case TARGET_TYPE::CHOCOLATE: {
                // The target counts layers rather than pieces: codes 35 and 37 on the board give 1
                // + 3 = 4.
                int layers = g_.Count([&](int i, int j) {
                    ITEM_TYPE t = g_.Item(i, j);
                    return IsChocolate(t) ? ChocolateLayers(t) : 0;
                });
                if (layers < want.amount)
                    Short(want, "chocolate layer", "chocolate layers", "the board has " + Has(layers));
                return;
            }
            case TARGET_TYPE::ROCK_CANDY: {
                // Unlike chocolate, a rock candy counts once whatever its code.
                int rocks = g_.Count([&](int i, int j) { return IsRockCandy(g_.Item(i, j)); });
                if (rocks < want.amount) Short(want, "rock candy", "rock candies", "the board has " + Has(rocks));
                return;
            }
            case TARGET_TYPE::COLUMN_ROW_BREAKER:
                // A line of four storing cells has to exist somewhere, across or down, for this
                // kind to count as makeable; a rainbow below asks for five.
                return Breakers(want, "column or row breaker", IsColumnOrRowBreaker, LongestLine(g_) >= 4,
                                "no row or column has four cells in a line to make one");
            case TARGET_TYPE::RAINBOW:
                return Breakers(
                    want, "rainbow", [](ITEM_TYPE t) { return t == ITEM_TYPE::COOKIE_RAINBOW; }, LongestLine(g_) >= 5,
                    "no row or column has five cells in a line to make one");
            case TARGET_TYPE::BOMB_BREAKER:
                // This kind and the next share one shape test and differ in the codes of the
                // pieces already placed.
                return Breakers(want, "bomb breaker", IsBombBreaker, HasCrossing(g_),
                                "no run of three across can cross one of three down to make one");
            case TARGET_TYPE::X_BREAKER:
                return Breakers(want, "X breaker", IsXBreaker, HasCrossing(g_),
                                "no run of three across can cross one of three down to make one");
            case TARGET_TYPE::GINGERBREAD: return Gingerbread(want);
            case TARGET_TYPE::COLLECTIBLE: return Collectible(colour, want);
        }
    }

    template <class Kind>
    void Breakers(const Demand& want, const std::string& one, Kind kind, bool canMake, const std::string& why) {
        // A fitting shape and one colour that drops are enough to accept the target, whatever its
        // amount.
        if (canMake && DropsAny()) return;
        // Without a way to make new ones, the pieces placed at the start have to cover the amount.
        // The message blames the shape when the board lacks it, and the colours otherwise.
        int placed = g_.Count([&](int i, int j) { return kind(g_.Item(i, j)); });
        if (placed < want.amount)
            Short(want, one, one + "s", (canMake ? std::string("no cookie colour drops in") : why) +
                                            " and the board starts with " + Has(placed));
    }

    // Enough placed men settle the matter. If there are too few, new ones need a positive weight,
    // a marker column with a storing bottom cell and a board limit above 0. Whatever is missing is
    // gathered into one message, so that a level lacking all three shows them together.
    void Gingerbread(const Demand& want) {
        int placed = g_.Count([&](int i, int j) { return IsGingerbread(g_.Item(i, j)); });
        if (placed >= want.amount) return;
        std::string missing;
        auto add = [&missing](const std::string& why) { missing += (missing.empty() ? "" : "; ") + why; };
        bool weighted = false;
        // Weights count only as far as the list of gingerbread colours reaches, so an extra weight
        // at the end is ignored.
        for (size_t k = 0; k < d_.usingGingerbreads.size() && k < d_.gingerbreadWeight.size(); ++k)
            weighted = weighted || d_.gingerbreadWeight[k] > 0;
        if (!weighted) add("no gingerbread colour has a positive gingerbread_weight");
        bool column = false;
        // A marker outside the board is harmless here, since Stores answers false for it; Markers
        // reports it separately.
        for (int c : d_.gingerbreadMarkers) column = column || g_.Stores(g_.rows() - 1, c);
        if (!column) add("no gingerbread_generate_marker column has a cell in the bottom row");
        if (d_.maxGingerbread <= 0) add("gingerbread_max_on_board is " + std::to_string(d_.maxGingerbread));
        if (!missing.empty())
            Short(want, "gingerbread man", "gingerbread men",
                  "the board starts with " + Has(placed) + " and no new one can appear: " + missing);
    }

    // Exits that exist: bottom cells of marked columns and marked cells that hold pieces.
    std::vector<std::pair<int, int>> Exits() const {
        // A cell marked both by its column and by its number appears twice. The callers ask only
        // whether there is an exit and whether one can be reached, so the repeat does no harm.
        std::vector<std::pair<int, int>> exits;
        for (int c : d_.collectibleCollectColumnMarkers)
            if (g_.Stores(g_.rows() - 1, c)) exits.emplace_back(g_.rows() - 1, c);
        // The range is tested before the number is split. In a grid 9 wide and 9 high, cell 75 is
        // row 75 / 9 = 8 and column 75 % 9 = 3.
        for (int n : d_.collectibleCollectNodeMarkers)
            if (n >= 0 && n < g_.cells() && g_.Stores(n / g_.columns(), n % g_.columns()))
                exits.emplace_back(n / g_.columns(), n % g_.columns());
        return exits;
    }

    // Top-row cells where new collectibles come in.
    std::vector<std::pair<int, int>> Entries() const {
        std::vector<std::pair<int, int>> entries;
        // With a limit of 0 or less nothing comes in, whatever the markers say.
        if (d_.collectibleMaxOnBoard <= 0) return entries;
        for (int j = 0; j < g_.columns(); ++j) {
            const auto& marks = d_.collectibleGenerateMarkers;
            // An empty marker list leaves every column open; once a column is named, only the
            // named ones are.
            bool allowed = marks.empty() || std::find(marks.begin(), marks.end(), j) != marks.end();
            if (allowed && g_.MakesPieces(0, j)) entries.emplace_back(0, j);
        }
        return entries;
    }

    // Goes from the plainest cause to the subtlest and stops at the first: a number that does not
    // exist, no exit, too few pieces, then no path from a start to an exit.
    void Collectible(int number, const Demand& want) {
        const std::string slots = SlotNames(want.slots);
        if (number < 1 || number > kCollectibles) {
            Say(slots + " count" + (want.slots.size() == 1 ? "s" : "") + " collectible " + std::to_string(number) +
                ", which does not exist (collectibles are 1 to 20)");
            return;
        }
        const std::string name = "collectible " + std::to_string(number);
        auto exits = Exits();
        if (exits.empty()) {
            Say(slots + " (" + name + ") can never be met: the level has no collectible exit " +
                "(collectible_collect_marker, collectible_collect_node_marker)");
            return;
        }
        // The placed pieces of this number, both as a supply to count and as places to travel
        // from.
        std::vector<std::pair<int, int>> starts;
        for (int i = 0; i < g_.rows(); ++i)
            for (int j = 0; j < g_.columns(); ++j) {
                ITEM_TYPE t = g_.Item(i, j);
                if (g_.Stores(i, j) && IsCollectible(t) && CollectibleNumber(t) == number) starts.emplace_back(i, j);
            }
        const int placed = static_cast<int>(starts.size());
        auto entries = Entries();
        // Entries matter for the amount only when the placed pieces fall short. A single entry
        // then counts as an unlimited supply.
        if (placed < want.amount && entries.empty()) {
            Short(want, name, name + "s",
                  "the board starts with " + Has(placed) + " and no new one can come in (" +
                      (d_.collectibleMaxOnBoard <= 0
                           ? "collectible_max_on_board is " + std::to_string(d_.collectibleMaxOnBoard)
                           : std::string("no top-row cell of the collectible_generate_marker columns makes new pieces")) +
                      ")");
            return;
        }
        // After the test above there is at least one start, because the amount is 1 or more.
        // Entries join even when enough pieces are placed, so a path from either kind of start
        // will do.
        starts.insert(starts.end(), entries.begin(), entries.end());
        // The starts themselves are marked as reached, so a piece placed on an exit passes. One
        // reachable exit is enough; the test does not ask whether every piece can get to one.
        std::vector<bool> reach = g_.Travel(starts);
        for (auto [i, j] : exits)
            if (reach[static_cast<size_t>(g_.Order(i, j))]) return;
        Say(slots + " (" + name + ") can never be met: no exit can be reached from where " + name + "s start or come in");
    }

    void Markers() {
        // Shared by the three column lists, so that an outside column is reported under the name
        // of its own property.
        auto columns = [&](const std::vector<int>& marks, const std::string& property) {
            for (int c : marks)
                if (c < 0 || c >= g_.columns())
                    Say(property + " names column " + std::to_string(c) + ", outside the board (columns 0 to " +
                        std::to_string(g_.columns() - 1) + ")");
        };
        columns(d_.gingerbreadMarkers, "gingerbread_generate_marker");
        columns(d_.collectibleGenerateMarkers, "collectible_generate_marker");
        columns(d_.collectibleCollectColumnMarkers, "collectible_collect_marker");
        // The range is tested again so that a column outside the board, already reported above,
        // does not get a second message about its bottom cell.
        for (int c : d_.collectibleCollectColumnMarkers)
            if (c >= 0 && c < g_.columns() && !g_.Stores(g_.rows() - 1, c))
                Say("collectible_collect_marker column " + std::to_string(c) +
                    " has no cell that holds pieces in the bottom row, so it is no exit");
        for (int c : d_.gingerbreadMarkers)
            if (c >= 0 && c < g_.columns() && !g_.Stores(g_.rows() - 1, c))
                Say("gingerbread_generate_marker column " + std::to_string(c) +
                    " has no cell that holds pieces in the bottom row, so no gingerbread man can appear there");
        for (int n : d_.collectibleCollectNodeMarkers) {
            // Cell markers may lie in any row, so here the marked cell itself must hold pieces,
            // not the bottom of its column.
            if (n < 0 || n >= g_.cells())
                Say("collectible_collect_node_marker names cell " + std::to_string(n) + ", outside the board (cells 0 to " +
                    std::to_string(g_.cells() - 1) + ")");
            else if (!g_.Stores(n / g_.columns(), n % g_.columns()))
                Say("collectible_collect_node_marker " + g_.CellName(n / g_.columns(), n % g_.columns()) +
                    " holds no pieces, so it is no exit");
        }
    }

    // Collectibles on the board that nothing will ever take away.
    void Collectibles() {
        std::set<int> wanted;
        const std::pair<TARGET_TYPE, int> slots[] = {{d_.target1Type, d_.target1Color},
                                                     {d_.target2Type, d_.target2Color},
                                                     {d_.target3Type, d_.target3Color},
                                                     {d_.target4Type, d_.target4Color}};
        // For a collectible target the colour field is the collectible's number, which is what the
        // pieces are compared with below. The amount plays no part here.
        for (auto [type, colour] : slots)
            if (type == TARGET_TYPE::COLLECTIBLE) wanted.insert(colour);
        // Worked out once for the board. Without exits, each placed collectible gets that message
        // alone, because whether a target wants it makes no difference then.
        const bool exits = !Exits().empty();
        for (int i = 0; i < g_.rows(); ++i)
            for (int j = 0; j < g_.columns(); ++j) {
                ITEM_TYPE t = g_.Item(i, j);
                if (!g_.Stores(i, j) || !IsCollectible(t)) continue;
                const std::string name = "collectible " + std::to_string(CollectibleNumber(t));
                if (!exits)
                    Say(name + " at " + g_.CellName(i, j) + " has no exit to leave by");
                else if (!wanted.count(CollectibleNumber(t)))
                    Say(name + " at " + g_.CellName(i, j) + " counts for no target, so it never leaves the board");
            }
    }

    void Cells() {
        // Refillable marks pass-through cells too, hence the extra Stores test when the stuck
        // cells are picked out.
        std::vector<bool> reach = g_.Refillable();
        std::vector<std::string> stuck;
        for (int i = 0; i < g_.rows(); ++i)
            for (int j = 0; j < g_.columns(); ++j)
                if (g_.Stores(i, j) && !reach[static_cast<size_t>(g_.Order(i, j))]) stuck.push_back(g_.CellName(i, j));
        if (stuck.empty()) return;
        std::string list;
        // With 9 stuck cells the list names 6 and ends with "and 3 more"; with 6 or fewer it names
        // them all.
        for (size_t k = 0; k < stuck.size() && k < kMostCellsNamed; ++k) list += (k ? ", " : "") + stuck[k];
        if (stuck.size() > kMostCellsNamed) list += " and " + std::to_string(stuck.size() - kMostCellsNamed) + " more";
        Say("no new piece can ever reach " + list +
            ": no column open to the top leads there and no cell above passes pieces down");
    }

    // This reference and the one inside `g_` point to the same description, which must stay alive
    // and unchanged during Run.
    const LevelDescription& d_;
    Grid g_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> CheckLevel(const LevelDescription& level) {
    // The entries already listed in the description come first, and the checker's own findings
    // follow.
    std::vector<std::string> problems = level.unknownParts;
    // Run returns the list by value, which is what the loop holds on to; a reference into the
    // temporary Checker could be left dangling. Being a copy, its strings can be moved out.
    for (std::string& p : Checker(level).Run()) problems.push_back(std::move(p));
    return problems;
}

// ---- what the target text says ---------------------------------------------------------------

namespace {

// The words a target text names a target kind with, longest first where one holds another. They
// are written as escapes (the words beside them): they are only looked for in level files, never
// shown, and every Chinese text the game shows goes through Tr().
struct TextKind {
    const char* word;
    TARGET_TYPE type;
    const char* name;  // for the warning
};
// The first word found in a clause decides, so the order is part of the meaning. The words for the
// three breakers end in the word for cookies; with the cookie row above them, a clause about bomb
// breakers would be read as one about cookies.
const TextKind kTextKinds[] = {
    {"\u6761\u7eb9\u997c\u5e72", TARGET_TYPE::COLUMN_ROW_BREAKER, "column or row breakers"},  // 条纹饼干
    {"\u70b8\u5f39\u997c\u5e72", TARGET_TYPE::BOMB_BREAKER, "bomb breakers"},  // 炸弹饼干
    {"\u4ea4\u53c9\u997c\u5e72", TARGET_TYPE::X_BREAKER, "X breakers"},  // 交叉饼干
    {"\u5f69\u8679\u7403", TARGET_TYPE::RAINBOW, "rainbows"},  // 彩虹球
    {"\u534e\u592b\u997c", TARGET_TYPE::WAFFLE, "waffle levels"},  // 华夫饼
    {"\u68c9\u82b1\u7cd6", TARGET_TYPE::MARSHMALLOW, "marshmallows"},  // 棉花糖
    {"\u7b3c\u5b50", TARGET_TYPE::CAGE, "cages"},  // 笼子
    {"\u59dc\u997c\u4eba", TARGET_TYPE::GINGERBREAD, "gingerbread men"},  // 姜饼人
    {"\u5de7\u514b\u529b", TARGET_TYPE::CHOCOLATE, "chocolate layers"},  // 巧克力
    {"\u51b0\u7cd6", TARGET_TYPE::ROCK_CANDY, "rock candies"},  // 冰糖
    {"\u70b9\u5fc3", TARGET_TYPE::COLLECTIBLE, "collectibles"},  // 点心
    {"\u997c\u5e72", TARGET_TYPE::COOKIE, "cookies"},  // 饼干
    {"\u5206", TARGET_TYPE::SCORE, "a score"},  // 分
};
// In the order of the colour numbers: index 0 is colour 1, as in kColourNames.
const char* const kTextColours[] = {"\u84dd\u8272", "\u7eff\u8272", "\u6a59\u8272", "\u7d2b\u8272", "\u7ea2\u8272", "\u9ec4\u8272"};  // 蓝色 绿色 橙色 紫色 红色 黄色

// The clauses of a target text: parts between commas (either width) and the enumeration comma.
std::vector<std::string> Clauses(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    // Moves byte by byte, or by the whole length of a separator. In UTF-8 a separator cannot match
    // in the middle of another character, so copying single bytes does not break the Chinese text
    // apart.
    for (size_t k = 0; k < text.size();) {
        bool cut = false;
        for (const char* comma : {",", "\uff0c", "\u3001", ";", "\uff1b"}) {  // ， 、 ；
            const size_t n = std::char_traits<char>::length(comma);
            if (text.compare(k, n, comma) == 0) {
                out.push_back(current);
                current.clear();
                k += n;
                cut = true;
                break;
            }
        }
        if (!cut) current += text[k++];
    }
    // The text after the last separator has none to close it, so it is added here; a text without
    // separators is one clause.
    out.push_back(current);
    std::vector<std::string> trimmed;
    for (const std::string& c : out) {
        // Only ASCII spaces and tabs are trimmed. A clause of nothing else is dropped, so a comma
        // at the end, or two in a row, adds no empty clause.
        const size_t first = c.find_first_not_of(" \t"), last = c.find_last_not_of(" \t");
        if (first != std::string::npos) trimmed.push_back(c.substr(first, last - first + 1));
    }
    return trimmed;
}

}  // namespace

// Reads the text clause by clause and compares what it recognises with the four target slots. A
// clause yields at most one warning: a kind no target asks for, a number that does not fit, or
// "all" where the board has a different count. The slots are not checked the other way round, so a
// target the text leaves out gives no warning.
std::vector<std::string> TargetTextWarnings(const LevelDescription& d) {
    std::vector<std::string> warnings;
    const TARGET_TYPE types[] = {d.target1Type, d.target2Type, d.target3Type, d.target4Type};
    const int amounts[] = {d.target1Amount, d.target2Amount, d.target3Amount, d.target4Amount};
    const int colours[] = {d.target1Color, d.target2Color, d.target3Color, d.target4Color};
    const Grid g(d);
    for (const std::string& clause : Clauses(d.targetText)) {
        const TextKind* kind = nullptr;
        for (const TextKind& k : kTextKinds)
            if (clause.find(k.word) != std::string::npos) {
                kind = &k;
                break;
            }
        if (!kind) continue;  // words the check does not read
        // 0 stands for no colour named, and the clause is then held against the targets of its
        // kind in whatever colour.
        int colour = 0;
        if (kind->type == TARGET_TYPE::COOKIE)
            for (int c = 0; c < kColours; ++c)
                if (clause.find(kTextColours[c]) != std::string::npos) colour = c + 1;
        // What the targets of that kind (and colour, where the text names one) ask for together, and
        // each on its own (two collectible targets are two clauses).
        int asked = 0;
        // Two collectible targets of 2 and 3 give a sum of 5 and the set {2, 3}. A text with one
        // clause for each passes by the set, and a text naming 5 at once passes by the sum.
        std::set<int> each;
        for (int k = 0; k < 4; ++k)
            if (types[k] == kind->type && (colour == 0 || colours[k] == colour)) {
                asked += amounts[k];
                each.insert(amounts[k]);
            }
        // Taken from the set rather than from the sum, so that a matching target with an amount of
        // 0 still counts as found.
        const bool any = !each.empty();
        const std::string said = "target_text says \"" + clause + "\"";
        const std::string what = colour ? ColourName(colour) + " " + kind->name : std::string(kind->name);
        if (!any) {
            warnings.push_back(said + ", but no target asks for " + what);
            continue;
        }
        // Only the first run of ASCII digits is read, and atoi stops at the character after it. A
        // clause with a number is judged by that number and does not go on to the test for "all".
        const size_t digit = clause.find_first_of("0123456789");
        if (digit != std::string::npos) {
            const int named = std::atoi(clause.c_str() + digit);
            if (named != asked && !each.count(named))
                warnings.push_back(said + " (" + std::to_string(named) + "), but the targets ask for " +
                                   std::to_string(asked) + " " + what);
            continue;
        }
        // "All" of something on the board: the targets must ask for everything there is.
        if (clause.find("\u6240\u6709") == std::string::npos && clause.find("\u5168\u90e8") == std::string::npos) continue;  // 所有 全部
        // Stays -1 for kinds whose supply is not simply what the board starts with, such as
        // cookies, and these get no warning. The four kinds below use the same counts as the level
        // check, so waffles and chocolate are compared by levels and layers, not by cells.
        int onBoard = -1;
        switch (kind->type) {
            case TARGET_TYPE::WAFFLE: onBoard = g.Count([&](int i, int j) { return static_cast<int>(g.Waffle(i, j)); }); break;
            case TARGET_TYPE::CAGE: onBoard = g.Count([&](int i, int j) { return g.Cage(i, j) == CAGE_TYPE::CAGE_1; }); break;
            case TARGET_TYPE::CHOCOLATE:
                onBoard = g.Count([&](int i, int j) { return IsChocolate(g.Item(i, j)) ? ChocolateLayers(g.Item(i, j)) : 0; });
                break;
            case TARGET_TYPE::ROCK_CANDY: onBoard = g.Count([&](int i, int j) { return IsRockCandy(g.Item(i, j)); }); break;
            default: break;
        }
        // The match has to be exact: with 12 cages on the board, targets asking for 10 are
        // reported, and so are targets asking for 14.
        if (onBoard >= 0 && asked != onBoard)
            warnings.push_back(said + " (all), but the targets ask for " + std::to_string(asked) + " of the board's " +
                               std::to_string(onBoard) + " " + what);
    }
    return warnings;
}
