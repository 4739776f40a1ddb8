// The three board-wide sequences a rainbow starts: a colour cleared piece by piece, a colour turned
// into breakers that go off one at a time, and the whole board swept column by column.
//
// The first two hold the board in DESTROYING_ITEMS while they run, so no turn ends under them.
// They can overlap (a rainbow caught in a blast starts a clear while another runs); the board then
// goes back to the state the first one found once the last one is done.
#include "engine/Particles.h"
#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "progress/Configure.h"

namespace {

int Columns() { return LevelLoader::instance ? LevelLoader::instance->column : 0; }

void Sparkle(const Item& piece) { engine::ParticlePool::Spawn(Configure::RainbowExplosion(), piece.entity()->position()); }

// Keeps the board in DESTROYING_ITEMS for the life of one sequence. Released by hand before the
// closing cascade starts; a sequence cut short (its routine stopped) lets go on its way out.
class SequenceHold {
public:
    explicit SequenceHold(Board* board) : board_(board) { board->BeginBoardWideSequence(); }
    ~SequenceHold() { Release(); }
    SequenceHold(const SequenceHold&) = delete;
    SequenceHold& operator=(const SequenceHold&) = delete;
    void Release() {
        if (Board* b = board_.get()) b->EndBoardWideSequence();
        board_.reset();
    }

private:
    engine::Handle<Board> board_;
};

}  // namespace

// ---- the state while sequences overlap ------------------------------------------------------

void Board::BeginBoardWideSequence() {
    if (boardWideSequences++ == 0) stateBeforeSequences = state;
    state = GAME_STATE::DESTROYING_ITEMS;
}

void Board::EndBoardWideSequence() {
    if (boardWideSequences > 0) --boardWideSequences;
    if (boardWideSequences > 0) return;  // a later sequence still holds the board
    // Someone who moved the board on meanwhile (a dialog) keeps their state.
    if (state == GAME_STATE::DESTROYING_ITEMS) state = stateBeforeSequences;
}

// ---- the closing cascade ----------------------------------------------------------------------

// Waits for the destructions, refills and runs new matches until the board is still. The turn
// flow's own cascade takes this place once it exists; until then the board's watching cascade
// does the same work.
void Board::StartCascade() { FindMatches(); }

// ---- same colour ----------------------------------------------------------------------------

void Item::DestroyItemsSameColor(int color) {
    Board* b = board.get();
    if (!b) return;
    for (const auto& entry : b->GetListItems()) {
        Item* piece = entry.get();
        // Collectibles whose number matches go on the list too; Destroy passes them by.
        if (piece && piece->color == color) b->sameColorList.push_back(entry);
    }
    b->DestroySameColorList();
}

void Board::DestroySameColorList() { StartRoutine(StartDestroySameColorList(), "StartDestroySameColorList"); }

bool Board::DestroySameColorEntry(size_t index) {
    Item* piece = sameColorList[index].get();
    if (!piece || piece->destroying) return false;
    Sparkle(*piece);
    piece->Destroy(false);
    return true;
}

engine::Routine Board::StartDestroySameColorList() {
    SequenceHold hold(this);
    co_await engine::Wait{0.1f};
    // The list may grow under us (another clear appends to it) and may be emptied by a clear that
    // reached its end first; both end this loop in the right place.
    for (size_t i = 0; i < sameColorList.size(); ++i)
        if (DestroySameColorEntry(i)) co_await engine::Wait{0.1f};
    sameColorList.clear();
    hold.Release();
    StartCascade();
}

// ---- a colour turned into breakers ---------------------------------------------------------------

void Item::ChangeItemsType(int color, ITEM_TYPE changeToType) {
    Board* b = board.get();
    if (!b) return;
    for (const auto& entry : b->GetListItems()) {
        Item* piece = entry.get();
        if (!piece || !piece->IsCookie() || piece->color != color) continue;
        Sparkle(*piece);
        if (IsColumnBreaker(changeToType) || IsRowBreaker(changeToType)) piece->ChangeToColRowBreaker();
        else if (IsBombBreaker(changeToType)) piece->ChangeToBombBreaker();
        else if (IsXBreaker(changeToType)) piece->ChangeToXBreaker();
        b->changingList.push_back(entry);
    }
    b->DestroyChangingList();
}

void Board::DestroyChangingList() { StartRoutine(StartDestroyChangingList(), "StartDestroyChangingList"); }

void Board::DestroyChangingEntry(size_t index) {
    if (Item* piece = changingList[index].get()) piece->Destroy(false);
}

engine::Routine Board::StartDestroyChangingList() {
    SequenceHold hold(this);
    co_await engine::Wait{0.5f};
    // One breaker at a time, each with its refill; one already taken by an earlier blast still
    // gets its pause, so the rhythm stays even.
    for (size_t i = 0; i < changingList.size(); ++i) {
        DestroyChangingEntry(i);
        co_await WhileDestroying();
        co_await engine::EndOfFrame{};
        Drop();
        co_await WhileDropping();
        co_await engine::EndOfFrame{};
    }
    changingList.clear();
    hold.Release();
    StartCascade();
}

// ---- the whole board ------------------------------------------------------------------------

void Board::DoubleRainbowDestroy() { StartRoutine(DestroyWholeBoard(), "DestroyWholeBoard"); }

void Board::DestroyWholeColumn(int column) {
    for (const auto& entry : ColumnItems(column)) {
        Item* piece = entry.get();
        if (!piece || piece->IsCollectible()) continue;
        Sparkle(*piece);
        piece->Destroy(false);
    }
}

engine::Routine Board::DestroyWholeBoard() {
    for (int j = 0; j < Columns(); ++j) {
        DestroyWholeColumn(j);
        co_await engine::Wait{0.2f};
    }
    StartCascade();
}
