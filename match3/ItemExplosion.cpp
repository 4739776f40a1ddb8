// Breaker explosions: which cells each breaker clears, and how it looks and sounds doing it.
//
// Every explosion plays its sound, clears its area, then shows its visuals. Clearing goes through
// Destroy(false), so a breaker in the area explodes in its own turn, a collectible stays, a caged
// piece only loses its cage, and a rainbow caught in the blast takes a random colour with it.
#include <string>

#include "engine/Particles.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "match3/PieceTemplates.h"
#include "ui/AudioManager.h"
#include "progress/Configure.h"

namespace {

using Sound = void (AudioManager::*)();
void Play(Sound sound) {
    if (AudioManager* audio = AudioManager::instance.get()) (audio->*sound)();
}

using PathOf = std::string (*)();
const PathOf kBlast[] = {&Configure::BreakerExplosion1, &Configure::BreakerExplosion2, &Configure::BreakerExplosion3,
                         &Configure::BreakerExplosion4, &Configure::BreakerExplosion5, &Configure::BreakerExplosion6};
const PathOf kStripeEffect[] = {&Configure::ColRowBreaker1, &Configure::ColRowBreaker2, &Configure::ColRowBreaker3,
                                &Configure::ColRowBreaker4, &Configure::ColRowBreaker5, &Configure::ColRowBreaker6};
const PathOf kStripe[] = {&Configure::ColumnBreakerAnimation1, &Configure::ColumnBreakerAnimation2,
                          &Configure::ColumnBreakerAnimation3, &Configure::ColumnBreakerAnimation4,
                          &Configure::ColumnBreakerAnimation5, &Configure::ColumnBreakerAnimation6};
const PathOf kBigStripe[] = {&Configure::BigColumnBreakerAnimation1, &Configure::BigColumnBreakerAnimation2,
                             &Configure::BigColumnBreakerAnimation3, &Configure::BigColumnBreakerAnimation4,
                             &Configure::BigColumnBreakerAnimation5, &Configure::BigColumnBreakerAnimation6};

// The path for colour 1..6, or "" when the piece's kind has no look of this sort.
std::string ByColour(const PathOf (&table)[6], int colour) {
    if (colour < 1 || colour > 6) return {};
    return table[colour - 1]();
}

// Visuals sit in front of the board.
constexpr float kFront = -12;

engine::Vector3 InFront(engine::Vector3 at) {
    at.z = kFront;
    return at;
}

engine::Routine RemoveAfter(engine::Handle<engine::Entity> object, float seconds) {
    co_await engine::Wait{seconds};
    if (engine::Entity* o = object.get()) engine::Destroy(o);
}

void ShowEffect(const std::string& path, engine::Vector3 where) {
    if (!path.empty()) engine::ParticlePool::Spawn(path, where);
}
// The effect of colour 1..6 from `table`, when anyone sees it (its path is not spelled out otherwise).
void ShowEffect(const PathOf (&table)[6], int colour, engine::Vector3 where) {
    if (engine::Drawing::WillDraw()) ShowEffect(ByColour(table, colour), where);
}

// A stripe sweeping across the board from the piece: a vertical streak turned by `degrees`,
// gone after a second. It hangs off the board, so it shrinks with it on a narrow screen and
// outlives the piece that fired it. When nothing is drawn only an empty stand-in hangs there for
// that second: its wake-up keeps the frames of the game those of a drawn one.
void ShowStripe(const Item& piece, const std::string& path, float degrees) {
    if (path.empty()) return;
    Board* board = piece.board.get();
    engine::Entity* parent = board ? board->entity() : nullptr;
    engine::Entity* stripe = nullptr;
    if (engine::Drawing::WillDraw()) stripe = engine::Spawn(path, parent);
    else if (engine::Resources::LoadTemplate(path)) stripe = engine::CreateObject("Stripe", parent);
    if (!stripe) return;
    stripe->SetPosition(InFront(piece.entity()->position()));
    stripe->localRotation = degrees;
    engine::Routines::Start(stripe, RemoveAfter(stripe, 1.0f));
}

// Colour of the piece when it is of the kind a look is made for; 0 otherwise.
int IfColumnBreaker(const Item& p) { return Item::IsColumnBreaker(p.type) ? ItemColorOf(p.type) : 0; }
int IfRowBreaker(const Item& p) { return Item::IsRowBreaker(p.type) ? ItemColorOf(p.type) : 0; }
int IfBombBreaker(const Item& p) { return Item::IsBombBreaker(p.type) ? ItemColorOf(p.type) : 0; }
// Any piece with a cookie colour (cookies and every breaker of a colour).
int AnyColoured(const Item& p) { return ItemColorOf(Item::GetCookie(p.type)); }

// The shared walk of every area: rainbows first give away a random colour, then everything is hit.
void ClearArea(const std::vector<engine::Handle<Item>>& area) {
    for (const auto& entry : area) {
        Item* piece = entry.get();
        if (!piece) continue;
        if (piece->type == ITEM_TYPE::COOKIE_RAINBOW)
            if (const LevelLoader* level = LevelLoader::instance.get())
                piece->DestroyItemsSameColor(level->RandomColor());
        piece->Destroy(false);
    }
}

}  // namespace

// ---- areas ----------------------------------------------------------------------------------

void Item::BombBreakerDestroy() {
    if (Board* b = board.get()) ClearArea(b->ItemAround(node.get()));
}

void Item::XBreakerDestroy() {
    if (Board* b = board.get()) ClearArea(b->XCrossItems(node.get()));
}

void Item::ColumnDestroy(int col) {
    Board* b = board.get();
    if (!b) return;
    if (col == -1) {
        Node* cell = node.get();
        if (!cell) return;
        col = cell->j;
    }
    ClearArea(b->ColumnItems(col));
}

void Item::RowDestroy(int row) {
    Board* b = board.get();
    if (!b) return;
    if (row == -1) {
        Node* cell = node.get();
        if (!cell) return;
        row = cell->i;
    }
    ClearArea(b->RowItems(row));
}

// ---- explosions -----------------------------------------------------------------------------

void Item::BombBreakerExplosion() {
    Play(&AudioManager::BombExplodeAudio);
    BombBreakerDestroy();
    ShowEffect(kBlast, IfBombBreaker(*this), InFront(entity()->position()));
}

void Item::XBreakerExplosion() {
    Play(&AudioManager::ColRowBreakerExplodeAudio);
    XBreakerDestroy();
    int colour = AnyColoured(*this);
    ShowEffect(kStripeEffect, colour, entity()->position());
    ShowStripe(*this, ByColour(kStripe, colour), 45);
    ShowStripe(*this, ByColour(kStripe, colour), -45);
}

void Item::ColumnBreakerExplosion() {
    Play(&AudioManager::ColRowBreakerExplodeAudio);
    ColumnDestroy(-1);
    int colour = IfColumnBreaker(*this);
    ShowEffect(kStripeEffect, colour, entity()->position());
    ShowStripe(*this, ByColour(kStripe, colour), 0);
}

void Item::RowBreakerExplosion() {
    Play(&AudioManager::ColRowBreakerExplodeAudio);
    RowDestroy(-1);
    int colour = IfRowBreaker(*this);
    ShowEffect(kStripeEffect, colour, entity()->position());
    ShowStripe(*this, ByColour(kStripe, colour), 90);
}

void Item::BigColumnBreakerExplosion() {
    Play(&AudioManager::ColRowBreakerExplodeAudio);
    if (Node* cell = node.get()) {
        int j = cell->j;
        ColumnDestroy(j - 1);
        ColumnDestroy(j);
        ColumnDestroy(j + 1);
    }
    int colour = IfColumnBreaker(*this);
    ShowEffect(kStripeEffect, colour, entity()->position());
    ShowStripe(*this, ByColour(kBigStripe, colour), 0);
}

void Item::BigRowBreakerExplosion() {
    Play(&AudioManager::ColRowBreakerExplodeAudio);
    if (Node* cell = node.get()) {
        int i = cell->i;
        RowDestroy(i - 1);
        RowDestroy(i);
        RowDestroy(i + 1);
    }
    int colour = IfRowBreaker(*this);
    ShowEffect(kStripeEffect, colour, entity()->position());
    ShowStripe(*this, ByColour(kBigStripe, colour), 90);
}

void Item::CrossBreakerExplosion() {
    Play(&AudioManager::ColRowBreakerExplodeAudio);
    ColumnDestroy(-1);
    RowDestroy(-1);
    int colour = AnyColoured(*this);
    ShowEffect(kStripeEffect, colour, entity()->position());
    ShowStripe(*this, ByColour(kStripe, colour), 0);
    ShowStripe(*this, ByColour(kStripe, colour), 90);
}

void Item::RainbowExplosion() {
    Play(&AudioManager::RainbowExplodeAudio);
    ShowEffect(Configure::RainbowExplosion(), entity()->position());
}

void Item::BombXBreakerExplosion() {
    BombBreakerExplosion();
    XBreakerExplosion();
}

void Item::CrossXBreakerExplosion() {
    CrossBreakerExplosion();
    XBreakerExplosion();
}
