// Finding runs of three or more and deciding which breaker each run leaves behind.
//
// A breaker is never placed directly: the piece that is to become one gets `next`, and the
// breaker appears in its cell once that piece's destruction completes.
#include <algorithm>
#include <limits>

#include "match3/Board.h"
#include "match3/CountedNodes.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"

// ---- runs through one cell ------------------------------------------------------------------

std::optional<std::vector<Item*>> Node::FindMatches(FIND_DIRECTION direction, int matches) const {
    CountedNodes counted;
    return FindMatches(direction, matches, counted);
}

size_t Node::RunSize() const {
    auto run = FindMatches(FIND_DIRECTION::NONE, 3);
    return run ? run->size() : 0;
}

std::optional<std::vector<Item*>> Node::FindMatches(FIND_DIRECTION direction, int matches,
                                                    CountedNodes& counted) const {
    Item* piece = item.get();
    if (!piece || !piece->Matchable()) return std::nullopt;
    counted.Clear();
    const size_t enough = matches < 0 ? 0 : static_cast<size_t>(matches);
    // The row is tried first; the column only gets a look when the row run is too short, since
    // the column walk stops at once on the start piece it already counted.
    if (direction != FIND_DIRECTION::COLUMN) {
        FindMoreMatches(piece->color, counted, FIND_DIRECTION::ROW);
        if (counted.Count() < enough) counted.Clear();
    }
    if (direction != FIND_DIRECTION::ROW) {
        FindMoreMatches(piece->color, counted, FIND_DIRECTION::COLUMN);
        if (counted.Count() < enough) counted.Clear();
    }
    return counted.Values();
}

CountedNodes& Node::FindMoreMatches(int color, CountedNodes& countedNodes, FIND_DIRECTION direction) const {
    Item* piece = item.get();
    if (!piece || piece->destroying || piece->color != color || countedNodes.Contains(piece) ||
        !piece->Matchable() || !piece->node)
        return countedNodes;
    countedNodes.Add(piece->node->OrderOnBoard(), piece);
    if (direction == FIND_DIRECTION::ROW) {
        if (Node* left = LeftNeighbor()) left->FindMoreMatches(color, countedNodes, direction);
        if (Node* right = RightNeighbor()) right->FindMoreMatches(color, countedNodes, direction);
    } else if (direction == FIND_DIRECTION::COLUMN) {
        if (Node* top = TopNeighbor()) top->FindMoreMatches(color, countedNodes, direction);
        if (Node* bottom = BottomNeighbor()) bottom->FindMoreMatches(color, countedNodes, direction);
    }
    return countedNodes;
}

// ---- the whole board ------------------------------------------------------------------------

std::vector<std::vector<Item*>> Board::GetMatchesByCell(FIND_DIRECTION direction, int matches) const {
    std::vector<std::vector<Item*>> lists;
    CountedNodes scratch;
    const size_t enough = matches < 0 ? 0 : static_cast<size_t>(matches);
    for (const auto& handle : nodes) {
        Node* node = handle.get();
        if (!node) continue;
        auto run = node->FindMatches(direction, matches, scratch);
        if (run && run->size() >= enough) lists.push_back(std::move(*run));
    }
    return lists;
}

// The same answer as asking every cell in turn, from one flat read of the board: each cell is
// looked at once instead of once per neighbour walk that crosses it. The walks keep the cell
// searches' order: start, then left (or up) nearest first, then right (or down) nearest first.
std::vector<std::vector<Item*>> Board::GetMatches(FIND_DIRECTION direction, int matches) const {
    if (!ReadScan()) return GetMatchesByCell(direction, matches);
    return RunsInScan(direction, matches);
}

namespace {

// The key of a cell no run passes through: far below every colour, and its own.
int ClosedKey(size_t k) { return std::numeric_limits<int>::min() + static_cast<int>(k); }

}  // namespace

bool Board::ReadScan() const {
    const LevelLoader* level = LevelLoader::instance.get();
    scanRows_ = level ? level->row : 0;
    scanColumns_ = level ? level->column : 0;
    if (scanRows_ <= 0 || scanColumns_ <= 0 ||
        nodes.size() != static_cast<size_t>(scanRows_) * static_cast<size_t>(scanColumns_))
        return false;
    scan_.assign(nodes.size(), ScanCell{});
    for (size_t k = 0; k < nodes.size(); ++k) {
        ScanCell& cell = scan_[k];
        cell.key = ClosedKey(k);
        Node* node = nodes[k].get();
        Item* piece = node ? node->item.get() : nullptr;
        if (!piece) continue;
        cell.piece = piece;
        cell.color = piece->color;
        cell.matchable = piece->Matchable();
        // A piece found through its cell always belongs to it; only the cell search needs to ask.
        cell.open = cell.matchable && !piece->destroying;
        if (cell.open) cell.key = cell.color;
    }
    return true;
}

bool Board::RereadDestroyingInScan(const Item* piece) const {
    const Node* node = piece->node.get();
    if (!node || node->i < 0 || node->j < 0 || node->i >= scanRows_ || node->j >= scanColumns_) return false;
    const size_t k = static_cast<size_t>(node->i * scanColumns_ + node->j);
    ScanCell& cell = scan_[k];
    if (cell.piece != piece) return false;
    cell.open = cell.matchable && !piece->destroying;
    cell.key = cell.open ? cell.color : ClosedKey(k);
    return true;
}

std::vector<std::vector<Item*>> Board::RunsInScan(FIND_DIRECTION direction, int matches) const {
    const int rows = scanRows_, cols = scanColumns_;
    const size_t enough = matches < 0 ? 0 : static_cast<size_t>(matches);

    // The stretch of one colour through every cell, in one pass per direction (only the ones
    // asked for); joining is computed without branching on colours, which are as good as random.
    auto joins = [&](size_t a, size_t b) { return scan_[a].key == scan_[b].key; };
    // The end reached so far is carried along in a local, not read back from the cell before;
    // the longest stretches say whether any cell gives a list at all.
    int longestRow = 1, longestColumn = 1;
    if (direction != FIND_DIRECTION::COLUMN) {
        for (int i = 0; i < rows; ++i) {
            const size_t row = static_cast<size_t>(i * cols);
            int left = 0;
            scan_[row].left = 0;
            for (int j = 1; j < cols; ++j) {
                size_t k = row + static_cast<size_t>(j);
                left = joins(k, k - 1) ? left : j;
                scan_[k].left = left;
                longestRow = std::max(longestRow, j - left + 1);
            }
            int right = cols - 1;
            scan_[row + static_cast<size_t>(cols - 1)].right = right;
            for (int j = cols - 2; j >= 0; --j) {
                size_t k = row + static_cast<size_t>(j);
                right = joins(k, k + 1) ? right : j;
                scan_[k].right = right;
            }
        }
    }
    if (direction != FIND_DIRECTION::ROW) {
        const size_t stride = static_cast<size_t>(cols);
        for (int j = 0; j < cols; ++j) {
            int top = 0;
            scan_[static_cast<size_t>(j)].top = 0;
            for (int i = 1; i < rows; ++i) {
                size_t k = static_cast<size_t>(i * cols + j);
                top = joins(k, k - stride) ? top : i;
                scan_[k].top = top;
                longestColumn = std::max(longestColumn, i - top + 1);
            }
            int bottom = rows - 1;
            scan_[static_cast<size_t>((rows - 1) * cols + j)].bottom = bottom;
            for (int i = rows - 2; i >= 0; --i) {
                size_t k = static_cast<size_t>(i * cols + j);
                bottom = joins(k, k + stride) ? bottom : i;
                scan_[k].bottom = bottom;
            }
        }
    }

    std::vector<std::vector<Item*>> lists;
    const bool rowsMay = direction != FIND_DIRECTION::COLUMN && static_cast<size_t>(longestRow) >= enough;
    const bool columnsMay = direction != FIND_DIRECTION::ROW && static_cast<size_t>(longestColumn) >= enough;
    if (!rowsMay && !columnsMay) return lists;
    std::vector<Item*> run;
    auto at = [&](int i, int j) { return scan_[static_cast<size_t>(i * cols + j)].piece; };
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            const ScanCell& start = scan_[static_cast<size_t>(i * cols + j)];
            // No piece, or one that never matches: the cell gives no list at all.
            if (!start.matchable) continue;
            run.clear();
            if (start.open) {
                if (direction != FIND_DIRECTION::COLUMN &&
                    static_cast<size_t>(start.right - start.left + 1) >= enough) {
                    run.push_back(start.piece);
                    for (int c = j - 1; c >= start.left; --c) run.push_back(at(i, c));
                    for (int c = j + 1; c <= start.right; ++c) run.push_back(at(i, c));
                }
                if (direction != FIND_DIRECTION::ROW && run.empty() &&
                    static_cast<size_t>(start.bottom - start.top + 1) >= enough) {
                    run.push_back(start.piece);
                    for (int r = i - 1; r >= start.top; --r) run.push_back(at(r, j));
                    for (int r = i + 1; r <= start.bottom; ++r) run.push_back(at(r, j));
                }
            }
            if (run.size() < enough) continue;
            // Every cell of a run gives a list: room for a few runs at once rather than growing.
            if (lists.empty()) lists.reserve(8);
            lists.push_back(run);
        }
    }
    return lists;
}

namespace {

bool Holds(const std::vector<Item*>& run, const Item* piece) {
    return piece && std::find(run.begin(), run.end(), piece) != run.end();
}

// The cell's piece, if the run holds it.
bool CellIn(const std::vector<Item*>& run, const Node* cell) { return cell && Holds(run, cell->item.get()); }

bool AnyNextSet(const std::vector<Item*>& run) {
    for (Item* p : run)
        if (p->next != ITEM_TYPE::NONE) return true;
    return false;
}

// The piece with the lowest board order; the earlier one in the list on a tie.
Item* First(const std::vector<Item*>& run) {
    Item* first = nullptr;
    int best = 0;
    for (Item* p : run) {
        Node* n = p->node.get();
        if (!n) continue;
        int order = n->OrderOnBoard();
        if (!first || order < best) {
            first = p;
            best = order;
        }
    }
    return first;
}

bool SitsIn(const std::vector<Item*>& run, const Node* cell) {
    if (!cell) return false;
    for (Item* p : run)
        if (p->node.get() == cell) return true;
    return false;
}

}  // namespace

void Board::SetColRowBreakerCombine(const std::vector<Item*>& combine) {
    if (AnyNextSet(combine)) return;
    Item* first = First(combine);
    if (!first) return;
    Node* cell = first->node.get();
    if (SitsIn(combine, cell->RightNeighbor()))
        first->next = Item::GetColumnBreaker(first->type);
    else if (SitsIn(combine, cell->BottomNeighbor()))
        first->next = Item::GetRowBreaker(first->type);
}

void Board::SetRainbowCombine(const std::vector<Item*>& combine) {
    if (AnyNextSet(combine)) return;
    Item* first = First(combine);
    if (!first) return;
    Node* cell = first->node.get();
    if (SitsIn(combine, cell->RightNeighbor())) {
        // In the copy found from the leftmost cell, index 2 is the middle of a run of five.
        if (combine.size() > 2) combine[2]->next = ITEM_TYPE::COOKIE_RAINBOW;
    } else if (SitsIn(combine, cell->BottomNeighbor())) {
        first->next = ITEM_TYPE::COOKIE_RAINBOW;
    }
}

void Board::SetBombBreakerOrXBreakerCombine(const std::vector<std::vector<Item*>>& lists) {
    for (const auto& row : lists) {
        for (Item* p : row) {
            Node* cell = p->node.get();
            if (!cell || p->next != ITEM_TYPE::NONE) continue;
            auto column = cell->FindMatches(FIND_DIRECTION::COLUMN, 3);
            if (!column || column->size() < 3) continue;
            Node* top = cell->TopNeighbor();
            Node* bottom = cell->BottomNeighbor();
            // On the top or bottom row the crossing can only be an L as far as the board knows.
            if (!top || !bottom) {
                p->next = Item::GetBombBreaker(p->type);
                continue;
            }
            // Inside its column run: a cross, or a T lying on its side.
            if (top->item && bottom->item && CellIn(*column, top) && CellIn(*column, bottom)) {
                p->next = Item::GetXBreaker(p->type);
                return;
            }
            bool insideRow = CellIn(row, cell->LeftNeighbor()) && CellIn(row, cell->RightNeighbor());
            // The bottom end of its column run, inside its row run: an upside-down T.
            Node* topTop = top->TopNeighbor();
            if (topTop && CellIn(*column, top) && CellIn(*column, topTop) && insideRow) {
                p->next = Item::GetXBreaker(p->type);
                return;
            }
            // The top end of its column run, inside its row run: a T.
            Node* bottomBottom = bottom->BottomNeighbor();
            if (bottomBottom && CellIn(*column, bottom) && CellIn(*column, bottomBottom) && insideRow) {
                p->next = Item::GetXBreaker(p->type);
                return;
            }
            // An end of both runs: an L.
            p->next = Item::GetBombBreaker(p->type);
        }
    }
}

void Board::SetCrossingBreakersInScan() {
    const int rows = scanRows_, cols = scanColumns_;
    auto key = [&](int i, int j) { return scan_[static_cast<size_t>(i * cols + j)].key; };
    // A piece of a row run whose column run has three or more too becomes a breaker by the shape
    // the two runs make; true when it became an X breaker, which ends the search.
    auto crossing = [&](int i, int j, int left, int right) {
        Item* p = scan_[static_cast<size_t>(i * cols + j)].piece;
        Node* cell = p->node.get();
        if (!cell || p->next != ITEM_TYPE::NONE) return false;
        int top = i, bottom = i;
        while (top > 0 && key(top - 1, j) == key(i, j)) --top;
        while (bottom + 1 < rows && key(bottom + 1, j) == key(i, j)) ++bottom;
        if (bottom - top + 1 < 3) return false;
        // On the top or bottom row the crossing can only be an L as far as the board knows.
        if (!cell->TopNeighbor() || !cell->BottomNeighbor()) {
            p->next = Item::GetBombBreaker(p->type);
            return false;
        }
        // Inside its column run: a cross, or a T lying on its side. At an end of its column run
        // with two more beyond, inside its row run: a T, upright or upside down.
        const bool insideRow = left < j && j < right;
        if ((top < i && i < bottom) || (insideRow && (top <= i - 2 || bottom >= i + 2))) {
            p->next = Item::GetXBreaker(p->type);
            return true;
        }
        // An end of both runs: an L.
        p->next = Item::GetBombBreaker(p->type);
        return false;
    };
    for (const ScanRun& run : scanRowRuns_) {
        // Each cell of the run lists it: itself, then leftwards, then rightwards.
        for (int start = run.first; start <= run.last; ++start) {
            if (crossing(run.row, start, run.first, run.last)) return;
            for (int j = start - 1; j >= run.first; --j)
                if (crossing(run.row, j, run.first, run.last)) return;
            for (int j = start + 1; j <= run.last; ++j)
                if (crossing(run.row, j, run.first, run.last)) return;
        }
    }
}

void Board::FindRowRunsInScan() {
    scanRowRuns_.clear();
    const size_t cols = static_cast<size_t>(scanColumns_);
    for (int i = 0; i < scanRows_; ++i) {
        const ScanCell* row = &scan_[static_cast<size_t>(i) * cols];
        for (size_t first = 0, last = 0; first < cols; first = last + 1) {
            last = first;
            while (last + 1 < cols && row[last + 1].key == row[first].key) ++last;
            if (last - first >= 2) scanRowRuns_.push_back({i, static_cast<int>(first), static_cast<int>(last)});
        }
    }
}

void Board::DestroyMatchSet(const std::vector<std::vector<Item*>>& lists) {
    // The crossings are looked for in the rows as the runs destroyed so far left them. Marking
    // breakers moves no piece, so the rows found stay true until a destruction starts; and a
    // destruction that starts changes only whether its own piece may still join a run, so the
    // board read for the first search is kept and only that piece is read again.
    std::vector<std::vector<Item*>> rows;  // found cell by cell, when the board cannot be read flat
    bool rowsCurrent = false, scanCurrent = false;
    for (const auto& run : lists) {
        // More than the three copies of one lone run of three: look for crossings.
        if (run.size() == 3 && lists.size() >= 4) {
            if (!rowsCurrent) {
                if (!scanCurrent) scanCurrent = ReadScan();
                if (scanCurrent) FindRowRunsInScan();
                else rows = GetMatchesByCell(FIND_DIRECTION::ROW, 3);
                rowsCurrent = true;
            }
            if (scanCurrent) SetCrossingBreakersInScan();
            else SetBombBreakerOrXBreakerCombine(rows);
        } else if (run.size() == 4) {
            SetColRowBreakerCombine(run);
        } else if (run.size() >= 5) {
            SetRainbowCombine(run);
        }
        // Later copies of the same run are already being destroyed and ignore the call.
        for (Item* piece : run) {
            if (!piece->Destroy(false)) continue;
            rowsCurrent = false;
            scanCurrent = scanCurrent && RereadDestroyingInScan(piece);
        }
    }
}

void Board::SetSwapBreakers(Item* dragged, Item* partner) {
    if (!dragged || !partner || !dragged->node || !partner->node) return;
    const size_t nd = dragged->node->RunSize(), ns = partner->node->RunSize();
    // Which way the pieces moved decides the stripe, not which way the run lies.
    engine::Vector3 moved = dragged->entity()->position() - partner->entity()->position();
    if (nd == 4)
        dragged->next = Item::GetColRowBreaker(dragged->type, moved);
    else if (ns == 4)
        partner->next = Item::GetColRowBreaker(partner->type, moved);
    else if (nd >= 5)
        dragged->next = ITEM_TYPE::COOKIE_RAINBOW;
    else if (ns >= 5)
        partner->next = ITEM_TYPE::COOKIE_RAINBOW;
}
