// A watching aid: with `debugAutoDestroy` set in the scene, the board breaks a short random line
// of pieces every so often and runs the falls and any cascade to a still board.
#include "engine/Random.h"
#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"

void Board::DebugDestroyRandomRun() {
    const LevelLoader* level = LevelLoader::instance.get();
    if (!level || nodes.empty()) return;
    // A few tries to land on a piece; an empty-looking board just waits for the next turn.
    for (int attempt = 0; attempt < 16; ++attempt) {
        Node* start = nodes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(nodes.size())))].get();
        if (!start || !start->item) continue;
        bool across = engine::Random::Range(0, 2) == 0;
        std::vector<Item*> line;
        for (int k = 0; k < 3; ++k) {
            Node* n = GetNode(start->i + (across ? 0 : k), start->j + (across ? k : 0));
            if (!n || !n->item) break;
            line.push_back(n->item.get());
        }
        if (line.empty()) continue;
        dropTime = 1;
        for (Item* piece : line) piece->Destroy(false);
        return;
    }
}

engine::Routine Board::DebugAutoDestroy() {
    while (true) {
        co_await engine::Wait{debugAutoDestroy};
        if (destroyingItems > 0 || droppingItems > 0) continue;
        DebugDestroyRandomRun();
        engine::RoutineRef cascade = StartRoutine(DebugCascade());
        co_await cascade;
    }
}

engine::Routine Board::DebugCascade() {
    while (true) {
        while (destroyingItems > 0) co_await engine::Wait{0.1f};
        Drop();
        while (droppingItems > 0) co_await engine::Wait{0.1f};
        auto runs = GetMatches(FIND_DIRECTION::NONE, 3);
        if (runs.empty()) {
            // A collectible on an exit leaves, one per step, and the refill follows.
            if (CollectCollectible()) continue;
            co_return;
        }
        ++dropTime;
        DestroyMatchSet(runs);
    }
}
