// What must hold whenever a turn is over and the board waits for the player: every cell that can
// be filled holds exactly one piece, that piece knows its cell and is at rest, no piece is left
// without a cell, and every animation counter is back at zero. A break here is a fault of the
// board code, found where it happens instead of turns later as a hole or a frozen level.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/Log.h"
#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/Node.h"

namespace {

// How far from its cell a piece at rest may be shown (the fall's own tolerance).
constexpr float kAtRest = 0.1f;

std::string CellName(const Node& cell) {
    std::ostringstream name;
    name << '(' << cell.i << ", " << cell.j << ')';
    return name.str();
}

}  // namespace

void Board::NotePieceMade(Item* piece) {
    if (piecesMade_.size() == piecesMade_.capacity()) {
        std::erase_if(piecesMade_, [](const engine::Handle<Item>& made) { return !made; });
        // Room for a few boards' worth of new pieces between sweeps.
        if (2 * piecesMade_.size() >= piecesMade_.capacity())
            piecesMade_.reserve(2 * piecesMade_.size() + 4 * nodes.size());
    }
    piecesMade_.emplace_back(piece);
    if (piece->IsMarshmallow() || piece->IsChocolate() || piece->IsRockCandy()) ++neighbourObstaclesMade;
}

// A piece is held when the cell it names as its own holds it, that cell being the board's cell
// at its row and column. A destroyed piece is on its way out and counts no more.
template <class Visit>
void Board::ForEachPieceNoCellHolds(Visit visit) const {
    for (const auto& made : piecesMade_) {
        const Item* piece = made.get();
        if (!piece || piece->entity()->destroyed()) continue;
        const Node* cell = piece->node.get();
        if (!cell || cell->item.get() != piece || GetNode(cell->i, cell->j) != cell) visit(*piece);
    }
}

// The same tests as the report below, without words: a turn end asks it every time, and the report
// is only written when something is wrong. Two cells holding one piece cannot both be the piece's
// own cell, and a cell sits at its own row and column at most once, so no piece is held twice
// here; every piece left on the board is one a cell holds.
bool Board::InOrderAtRest() const {
    if (destroyingItems != 0 || droppingItems != 0 || flyingItems != 0 || matching != 0) return false;
    for (const auto& handle : nodes) {
        const Node* cell = handle.get();
        if (!cell) continue;
        const Item* piece = cell->item.get();
        if (!piece) {
            if (cell->CanStoreItem() && (cell->CanGenerateNewItem() || cell->GetSourceNode())) return false;
            continue;
        }
        if (!cell->CanStoreItem() || piece->node.get() != cell || GetNode(cell->i, cell->j) != cell ||
            piece->entity()->parent() != cell->entity())
            return false;
        const engine::Vector3 shownAt = piece->entity()->position();
        const engine::Vector3 home = const_cast<Board*>(this)->NodeLocalPosition(cell->i, cell->j);
        if (std::fabs(shownAt.x - home.x) > kAtRest || std::fabs(shownAt.y - home.y) > kAtRest) return false;
        if ((piece->destroying && !piece->cageGrace) || piece->dropping) return false;
    }
    bool allHeld = true;
    ForEachPieceNoCellHolds([&](const Item&) { allHeld = false; });
    return allHeld;
}

std::string Board::BrokenInvariant() const {
    if (InOrderAtRest()) return {};
    std::ostringstream why;
    if (destroyingItems != 0) why << "destroyingItems is " << destroyingItems << "; ";
    if (droppingItems != 0) why << "droppingItems is " << droppingItems << "; ";
    if (flyingItems != 0) why << "flyingItems is " << flyingItems << "; ";
    if (matching != 0) why << "matching is " << matching << "; ";

    std::vector<const Item*> held;
    held.reserve(nodes.size());
    for (const auto& handle : nodes) {
        const Node* cell = handle.get();
        if (!cell) continue;
        const Item* piece = cell->item.get();
        if (!piece) {
            // A storable cell may stay empty only when nothing can reach it.
            if (cell->CanStoreItem() && (cell->CanGenerateNewItem() || cell->GetSourceNode()))
                why << "cell " << CellName(*cell) << " is empty but can be filled; ";
            continue;
        }
        if (!cell->CanStoreItem()) why << "cell " << CellName(*cell) << " cannot hold a piece but holds one; ";
        if (piece->node.get() != cell) why << "the piece of cell " << CellName(*cell) << " belongs elsewhere; ";
        if (piece->entity()->parent() != cell->entity())
            why << "the piece of cell " << CellName(*cell) << " is drawn under another object; ";
        const engine::Vector3 shownAt = piece->entity()->position();
        const engine::Vector3 home = const_cast<Board*>(this)->NodeLocalPosition(cell->i, cell->j);
        if (std::fabs(shownAt.x - home.x) > kAtRest || std::fabs(shownAt.y - home.y) > kAtRest)
            why << "the piece of cell " << CellName(*cell) << " is shown " << (home.y - shownAt.y) / NodeSize()
                << " cells below and " << (shownAt.x - home.x) / NodeSize() << " right of it; ";
        // A piece freed from its cage keeps `destroying` a moment as a shield; it is not leaving.
        if (piece->destroying && !piece->cageGrace) why << "the piece of cell " << CellName(*cell) << " is still being destroyed; ";
        if (piece->dropping) why << "the piece of cell " << CellName(*cell) << " is still falling; ";
        if (std::find(held.begin(), held.end(), piece) != held.end())
            why << "the piece of cell " << CellName(*cell) << " is held twice; ";
        else
            held.push_back(piece);
    }

    // Pieces left on the board that no cell holds (a piece shown over another).
    ForEachPieceNoCellHolds([&](const Item& piece) {
        const Node* cell = piece.node.get();
        why << "a piece no cell holds is left on the board" << (cell ? " at " + CellName(*cell) : std::string()) << "; ";
    });

    std::string text = why.str();
    if (text.size() >= 2) text.resize(text.size() - 2);
    return text;
}

void Board::CheckTurnEnd() {
    if (!checkTurnEnds || !brokenInvariant.empty()) return;
    brokenInvariant = BrokenInvariant();
    if (brokenInvariant.empty()) return;
    engine::Log::Info("board check failed at the end of a turn: ", brokenInvariant);
}
