#pragma once
// The play scene's board: the shared state of a level in play and the grid geometry.
//
// One class spread over several files by concern. This header holds the fields every part of the
// board shares and the geometry; generation, turn flow, matching, destruction, drop, gingerbread,
// boosters and hints add their members in their own sections below and their own Board*.cpp files.
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "match3/ItemType.h"
#include "match3/LevelLoader.h"

class Node;
class Item;
class Waffle;
class Cage;
class PopupOpener;
class UITarget;
class UITop;

class Board : public engine::Component {
public:
    // ---- shared state --------------------------------------------------------------------
    std::vector<engine::Handle<Node>> nodes;  // every cell, in board order
    GAME_STATE state = GAME_STATE::PREPARING_LEVEL;
    bool lockSwap = false;
    int moveLeft = 0;
    int dropTime = 0;  // cascade step of the current turn
    int score = 0;
    int star = 0;
    int target1Left = 0;
    int target2Left = 0;
    int target3Left = 0;
    int target4Left = 0;

    BOOSTER_TYPE booster = BOOSTER_TYPE::NONE;
    std::vector<engine::Handle<Item>> boosterItems;
    engine::Handle<Item> ovenTouchItem;

    // Counters that make each cascade step wait for every animation of the turn.
    int destroyingItems = 0;
    int droppingItems = 0;
    int flyingItems = 0;
    int matching = 0;
    int cascadesFinished = 0;  // cascades that have ended; the last one to end unlocks the swaps

    bool movingGingerbread = false;
    bool generatingGingerbread = false;
    bool skipGenerateGingerbread = false;
    bool showingInspiringPopup = false;
    int skipGingerbreadCount = 0;

    std::vector<engine::Handle<Item>> changingList;
    std::vector<engine::Handle<Item>> sameColorList;
    engine::Handle<Item> touchedItem;
    engine::Handle<Item> swappedItem;

    engine::Handle<engine::Entity> target1;
    engine::Handle<engine::Entity> target2;
    engine::Handle<engine::Entity> target3;
    engine::Handle<engine::Entity> target4;
    engine::Handle<::UITarget> UITarget;
    engine::Handle<::UITop> UITop;

    engine::Handle<PopupOpener> targetPopup;
    engine::Handle<PopupOpener> completedPopup;
    engine::Handle<PopupOpener> winPopup;
    engine::Handle<PopupOpener> losePopup;
    engine::Handle<PopupOpener> noMatchesPopup;
    engine::Handle<PopupOpener> plus5MovesPopup;
    engine::Handle<PopupOpener> amazingPopup;
    engine::Handle<PopupOpener> excellentPopup;
    engine::Handle<PopupOpener> greatPopup;

    int checkHintCall = 0;
    int showHintCall = 0;
    std::vector<engine::Handle<Item>> hintItems;

    engine::Vector3 firstNodePosition{};             // cell (0, 0); zero until first asked for
    engine::Vector3 localScale{1, 1, 1};             // board scale for the screen

    // ---- geometry and access -------------------------------------------------------------
    int NodeOrder(int i, int j) const;
    // None outside the grid (and before the cells exist).
    Node* GetNode(int row, int column) const;
    float NodeSize() const { return 0.96f; }
    engine::Vector3 CalculateFirstNodePosition() const;
    engine::Vector3 NodeLocalPosition(int i, int j);
    // Scene position of the first piece in column j at or below row i; zero when there is none.
    engine::Vector3 ColumnFirstItemPosition(int i, int j) const;
    // One entry per cell in board order; empty cells give empty handles.
    std::vector<engine::Handle<Item>> GetListItems() const;
    // Resets localScale, logs the screen ratios "{0} {1}", then fits the board (its cells, frame
    // and exits) between the top bar and the bars below it and inside the game's frame, never
    // larger than at 9:16; the camera moves so the board sits in the middle of that band. Called
    // when the board starts.
    void ScaleToScreen();
    // The band left to the board between the interface bars, in screen pixels (y down): the whole
    // screen where a bar is missing.
    void BoardBand(float& top, float& bottom) const;
    // What the board draws (cells, frame, pieces, exits), in scene units; false when nothing.
    bool DrawnBounds(engine::Vector3& low, engine::Vector3& high) const;

    // ---- generation, matching, destruction and refill (BoardGeneration.cpp, BoardMatching.cpp,
    //      ItemDestroy.cpp, BoardDrop.cpp, BoardStart.cpp, BoardDebug.cpp) ----------------------
    // Scene value: seconds between debug destructions of a random run (0: off), so a person can
    // watch pieces break, fall and refill without playing.
    float debugAutoDestroy = 0;

    void Awake() override;
    void Start() override;
    void Deserialize(const engine::Json& fields) override;

    // Why the loaded level cannot be built (empty grid, no weighted colour for random pieces).
    static bool CanGenerateBoard(std::string& why);
    // Whether the loaded level can be played to an end: it can be built, and its refills cannot
    // cascade for ever (a single colour would). Checked before a level is started for play.
    static bool CanPlayLevel(std::string& why);
    // Builds every layer; false (with one log line) when the level cannot be built.
    bool GenerateBoard();
    void GenerateTileLayer();
    void GenerateTileBorder();
    void GenerateWaffleLayer();
    void GenerateItemLayer();
    void GenerateCageLayer();
    void GenerateCollectibleBoxByColumn();
    void GenerateCollectibleBoxByNode();
    void GenerateNoMatches();

    // Every run of at least `matches`, one list per cell that starts a search (a run of k is
    // listed k times). The pointers live for the calling step only.
    std::vector<std::vector<Item*>> GetMatches(FIND_DIRECTION direction, int matches) const;
    // The same, one cell at a time through Node::FindMatches (the reference the fast scan follows).
    std::vector<std::vector<Item*>> GetMatchesByCell(FIND_DIRECTION direction, int matches) const;
    void SetBombBreakerOrXBreakerCombine(const std::vector<std::vector<Item*>>& lists);
    void SetColRowBreakerCombine(const std::vector<Item*>& combine);
    void SetRainbowCombine(const std::vector<Item*>& combine);
    // One destroy step of a cascade: marks the breakers each run leaves, then destroys the runs.
    void DestroyMatchSet(const std::vector<std::vector<Item*>>& lists);
    // After an accepted plain swap: a run of four or five through the moved pieces marks the
    // piece that moved into it.
    void SetSwapBreakers(Item* dragged, Item* partner);

    void DestroyNeighborItems(Item* item);
    void DestroyMarshmallow(Item* item);
    void DestroyChocolate(Item* item);
    void DestroyRockCandy(Item* item);
    // Target bookkeeping for a destroyed piece, a waffle level and a cage (BoardCollect.cpp).
    void CollectItem(Item* item);
    void CollectWaffle(Waffle* waffle);
    void CollectCage(Cage* cage);

    // The refill: straight falls, new pieces, diagonal slides, then the fall animations. It reads
    // the cells once; each step alone reads them for itself.
    void Drop();
    void SetDropTargets();
    void GenerateNewItems(bool IsDrop, engine::Vector3 pos);
    void Move();
    void DropItems();
    // The collectible kinds a refill may add (none when the level collects nothing) and whether
    // it may add a marshmallow (BoardCollect.cpp).
    std::optional<std::vector<ITEM_TYPE>> CheckGenerateCollectible();
    bool CheckGenerateMarshmallow();

    // Debug: destroys a short random line of pieces and runs it to a still board.
    void DebugDestroyRandomRun();
    engine::Routine DebugAutoDestroy();
    engine::Routine DebugCascade();

    // ---- turn flow (BoardTurn.cpp, BoardInput.cpp, BoardCollect.cpp) ---------------------------
    // How the level has ended, as the win or lose dialog opens (bots and recordings watch it).
    enum class LevelResult { PLAYING, WON, LOST };
    LevelResult result = LevelResult::PLAYING;
    // Scene data names the objects behind the dialog openers, the two bars and the four fly-to
    // points ("winPopup": "Openers/Win", "target1": "Canvas/TargetBar/Slot1/Icon", ...); they are
    // looked up when the board starts.
    std::vector<std::pair<std::string, std::string>> sceneLinks;
    void DeserializeTurn(const engine::Json& fields);
    void ResolveSceneLinks();

    void Update() override;
    // Only while the board waits for a touch or a piece is held: the rest of a turn is timed, so a
    // headless run may jump from one event to the next.
    bool NeedsEveryFrame() const override;
    bool NeedsFrameAt(const engine::FrameAhead& frame) const override;
    // Its answer never changes with the clock alone.
    double QuietUntil(const engine::FrameAhead&) const override { return std::numeric_limits<double>::infinity(); }
    // Pieces whose `drag` is set, in the order they were pressed (a piece released over another
    // piece stays held until a swap or a reset ends its drag).
    std::vector<engine::Handle<Item>> draggedPieces;
    void HandleTouch();
    void FollowDraggedPieces();
    // Tap, then tap a neighbour: the same swap as a drag. A tapped piece stands out, a little
    // larger, until the next tap swaps it, moves the choice elsewhere or takes it back.
    engine::Handle<Item> tapSelected;
    void ClearTapSelection();
    void OnDestroy() override;
    bool WaitingForTouch() const;

private:
    engine::Vector3 tapSelectedScale_{1, 1, 1};
    void SelectForTap(Item* piece);
    bool SwapWithTapSelected(Item* piece);

    // A turn waits for the board to settle by looking again every tenth of a second.
    engine::WaitWhile WhileDestroying() const {
        return {this, [](const Board& b) { return b.destroyingItems >= 1; }, 0.1f};
    }
    engine::WaitWhile WhileDropping() const {
        return {this, [](const Board& b) { return b.droppingItems >= 1; }, 0.1f};
    }
    engine::WaitWhile WhileFlying() const {
        return {this, [](const Board& b) { return b.flyingItems >= 1; }, 0.1f};
    }
    // Both at once: a turn that ends the level clears lockSwap after it has left the waiting
    // state, and a reshuffle begun then would hand the board back in the middle of the play-out.
    engine::WaitWhile UntilWaitingForSwap() const {
        return {this, [](const Board& b) { return b.state != GAME_STATE::WAITING_USER_SWAP || b.lockSwap; }, 0.1f};
    }

public:

    void FindMatches();
    engine::Routine DestroyMatches();
    bool IsLevelCompleted() const;
    engine::Routine PreWinAutoPlay();
    // A tap during the play-out of the moves left runs it this many times faster; what it scores
    // stays the same, only the clock runs faster.
    static constexpr double kHurriedPlayOut = 4;
    bool playingOut = false;
    void HurryPlayOut();
    void EndHurry();
    std::vector<engine::Handle<Item>> GetRandomItems(int number);
    void TargetPopup();
    engine::Routine StartTargetPopup();
    engine::Routine Plus5MovesPopup();
    void ShowInspiringPopup();
    engine::Routine InspiringPopup(engine::Handle<PopupOpener> popupOpener, int encouraging);
    void SaveLevelInfo();
    engine::Routine ShowPopupAds();
    void ShowAds();
    void BannerShow();
    void BannerHide();
    // The flight of an icon to target slot `order` (1..4).
    engine::Routine CollectItemAnim(engine::Handle<engine::Entity> item, int order);
    // A score target counts as met once the score reaches its amount.
    void UpdateScoreTargets();

    // ---- the board at rest (BoardInvariant.cpp) --------------------------------------------------
    // Whether every turn end of this board checks it (on in debug builds; tests and bots switch it
    // on for the board they play).
#ifdef NDEBUG
    bool checkTurnEnds = false;
#else
    bool checkTurnEnds = true;
#endif
    // What is wrong with the board at rest, or empty when all is well: a fillable cell left empty,
    // a piece held twice or by no cell, a piece still falling or breaking, a counter not at zero.
    std::string BrokenInvariant() const;
    // The first fault a turn end found (empty while none did); bots end the game on it.
    std::string brokenInvariant;
    void CheckTurnEnd();
    // The cells' factory tells the board of every piece it makes, so the check at rest finds the
    // pieces without walking every object under the board.
    void NotePieceMade(Item* piece);
    // How many marshmallows, chocolates and rock candies were ever made for this board: while
    // none were, a destroyed piece has no such neighbour to hurt.
    int neighbourObstaclesMade = 0;

private:
    // BrokenInvariant's tests without its report: true when it would find nothing.
    bool InOrderAtRest() const;
    // Every piece made for this board; the destroyed ones read empty and are swept out when the
    // list is full.
    std::vector<engine::Handle<Item>> piecesMade_;
    // The pieces made for the board, not destroyed, that no cell holds as its own.
    template <class Visit>
    void ForEachPieceNoCellHolds(Visit visit) const;
    // A star from the moves counter to a piece of the play-out, which then turns into its breaker.
    void FlyStar(engine::Handle<Item> piece);

public:

private:
    // The full-board scan reads each cell once into this flat copy (reused between calls).
    struct ScanCell {
        Item* piece = nullptr;
        int color = 0;
        bool matchable = false;
        bool open = false;  // a run may pass through: matchable and not being destroyed
        int key = 0;        // two cells join when their keys are equal: the colour of an open cell,
                            // a number of its own for any other
        int left = 0, right = 0, top = 0, bottom = 0;  // ends of the same-colour stretch through it
    };
    mutable std::vector<ScanCell> scan_;
    mutable int scanRows_ = 0, scanColumns_ = 0;
    // Reads every cell into scan_; false when the cells do not fill the level's grid.
    bool ReadScan() const;
    // Reads again whether the piece may join a run, after its destruction started; false when it
    // is not where the scan saw it.
    bool RereadDestroyingInScan(const Item* piece) const;
    // GetMatches' answer from what scan_ holds.
    std::vector<std::vector<Item*>> RunsInScan(FIND_DIRECTION direction, int matches) const;
    // The row runs of three or more in scan_, as a row, its first and its last column.
    struct ScanRun {
        int row = 0, first = 0, last = 0;
    };
    std::vector<ScanRun> scanRowRuns_;  // (the room kept between calls)
    void FindRowRunsInScan();
    // SetBombBreakerOrXBreakerCombine on the row runs found in scan_, with the column runs read
    // from it too: the same pieces visited in the same order, without a list or a cell walk per piece.
    void SetCrossingBreakersInScan();
    std::vector<engine::Handle<Item>> followed_;  // FollowDraggedPieces' copy, kept for its room
    // What a refill knows of every cell, in board order. It is read once when the refill starts
    // and kept up to date by the refill's own falls, slides and new pieces: nothing else changes a
    // cell while a refill runs, so its steps need not ask the cells again.
    struct DropCell {
        Node* node = nullptr;
        Item* piece = nullptr;
        engine::Vector3 home{};  // where the cell holds its piece (NodeLocalPosition)
        bool movable = false, passable = false, storable = false;
        // An empty cell that can hold a piece: the steps of a refill only act on these.
        bool IsHole() const { return node && !piece && storable; }
    };
    std::vector<DropCell> dropCells_;
    int dropRows_ = 0, dropColumns_ = 0;
    int dropHoles_ = 0;  // how many cells are holes
    DropCell& DropCellAt(int i, int j) { return dropCells_[static_cast<size_t>(i * dropColumns_ + j)]; }
    void ReadDropCells();
    // The lowest empty cell of column j that can hold a piece; -1 when there is none.
    int LowestHole(int j);
    // The steps of a refill, on the cells as it read them.
    void SettleFalls();
    void FillColumns(bool IsDrop, engine::Vector3 pos);
    void SlideDiagonally();
    void StartFalls();
    // Hands the piece of `from` to `to`, keeping where it is shown.
    void MovePiece(DropCell& from, DropCell& to);
    // Works out the cells' homes again when the grid, the first cell's position or the board's
    // scale has changed since they were: nothing else moves them.
    void KeepDropHomes();
    bool dropHomesKnown_ = false;  // for this grid, with the position and scale below
    engine::Vector3 dropHomesFirst_{}, dropHomesScale_{};

public:

    // ---- breaker explosions and combinations (BoardAreas.cpp, BoardWideClears.cpp) -----------
    // The areas a breaker reaches, in the order they are hit; an empty entry for a cell without a
    // piece, nothing for cells past the edge.
    std::vector<engine::Handle<Item>> ItemAround(Node* node) const;   // 3x3, rows top down
    std::vector<engine::Handle<Item>> XCrossItems(Node* node) const;  // both diagonals, rows top down
    std::vector<engine::Handle<Item>> ColumnItems(int column) const;  // top to bottom
    std::vector<engine::Handle<Item>> RowItems(int row) const;        // left to right
    // Every rainbow and breaker on the board, in board order.
    std::vector<engine::Handle<Item>> GetAllSpecialItems() const;

    // Board-wide sequences of a rainbow: the same-colour clear, the conversion into breakers and
    // the whole-board sweep. Each ends by starting a cascade.
    void DestroySameColorList();
    engine::Routine StartDestroySameColorList();
    void DestroyChangingList();
    engine::Routine StartDestroyChangingList();
    void DoubleRainbowDestroy();
    engine::Routine DestroyWholeBoard();

    // Overlapping same-colour clears and conversions: the first to start remembers the state it
    // found, and the last to end puts it back.
    int boardWideSequences = 0;
    GAME_STATE stateBeforeSequences = GAME_STATE::WAITING_USER_SWAP;
    void BeginBoardWideSequence();
    void EndBoardWideSequence();
    // One step of each sequence; true when the same-colour step destroyed a piece.
    bool DestroySameColorEntry(size_t index);
    void DestroyChangingEntry(size_t index);
    void DestroyWholeColumn(int column);
    // The cascade every board-changing sequence ends with.
    void StartCascade();

    // ---- gingerbread men, collectibles and the marshmallow refill (BoardGingerbread.cpp,
    //      BoardCollectible.cpp) ------------------------------------------------------------------
    bool IsGingerbreadTarget() const;
    // Every gingerbread man on the board, in board order. The pointers live for the calling step.
    std::vector<Item*> GingerbreadOnBoard() const;
    // The piece a gingerbread man on `node` would climb past: the first movable piece above,
    // across holes and gaps; the man himself when he is blocked; none when his way leads off the top.
    Item* GetUpperItem(Node* node) const;
    // One climb for every gingerbread man; true when any was handled (climbed, escaped or stayed).
    bool MoveGingerbread();
    // Possibly turns the bottom piece of a marked column into a new gingerbread man.
    bool GenerateGingerbread();
    static ITEM_TYPE ColorToCollectible(int color);
    // Collectibles of that number on the board; 0 counts all of them.
    int CollectibleOnBoard(int color) const;
    // Takes one collectible standing on an exit off the board; true when one left.
    bool CollectCollectible();
    int MarshmallowOnBoard() const;

    // ---- in-game and pre-level boosters (BoardBooster.cpp) --------------------------------------
    // Applies the pre-level boosters chosen on the map; run once, after generation.
    void BeginBooster();
    // A touch on a piece while a booster is armed.
    void DestroyBoosterItems(Item* boosterItem);
    void DestroySingleBooster(Item* boosterItem);
    engine::Routine DestroyRowBooster(engine::Handle<Item> boosterItem);
    engine::Routine DestroyColumnBooster(engine::Handle<Item> boosterItem);
    engine::Routine DestroyRainbowBooster(engine::Handle<Item> boosterItem);
    engine::Routine DestroyOvenBooster(engine::Handle<Item> boosterItem);

    // ---- hints and the no-move reshuffle (BoardHint.cpp) ----------------------------------------
    // Recolourings without a move before the reshuffle rebuilds the random pieces instead, and
    // rebuilds before it gives up on the level.
    static constexpr int kRecolourAttempts = 60;
    static constexpr int kRebuildAttempts = 20;
    void Hint();
    engine::Routine CheckHint();
    engine::Routine ShowHint();
    void HideHint();
    void OnCompleteShowHint(engine::Handle<Item> item);
    bool GetHintByRainbowItem();
    bool GetHintByBreaker();
    bool GetHintByColor();
    // What the colour search reads of each cell, read once per search instead of once per pattern,
    // with a border two cells wide all round: every cell a pattern looks at has an entry.
    struct HintCell {
        Item* piece = nullptr;
        int key = 0;  // the colour of a piece that matches; a value no colour has otherwise
        bool movable = false;
    };
    static constexpr int kHintBorder = 2;
    const HintCell& HintCellAt(int row, int column) const {
        return hintScan_[static_cast<size_t>((row + kHintBorder) * hintStride_ + column + kHintBorder)];
    }
    std::vector<HintCell> hintScan_;
    int hintStride_ = 0;
    std::vector<int> hintColors_;  // the colours in this search's order (the room kept)
    static std::vector<int>& Shuffle(std::vector<int>& list);
    void NoMoveRegenerate();
    // Every movable plain cookie and breaker becomes a fresh plain cookie of a random colour.
    void NoMoveRebuild();
};

// The drops, the matching and the hints ask for cells thousands of times a move: inline.
inline Node* Board::GetNode(int row, int column) const {
    const LevelLoader* level = LevelLoader::instance.get();
    if (!level || row < 0 || column < 0 || row >= level->row || column >= level->column) return nullptr;
    size_t order = static_cast<size_t>(row) * static_cast<size_t>(level->column) + static_cast<size_t>(column);
    if (order >= nodes.size()) return nullptr;  // cells not built yet
    return nodes[order].get();
}
