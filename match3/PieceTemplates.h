#pragma once
// Which template and colour each kind of piece is made from, and the colour-table effects.
#include <string>

#include "match3/ItemType.h"

// "Prefabs/Cookies/blue_bomb_breaker", "Prefabs/Items/chocolate_3", ...; "" for NONE and the
// random placeholders, which have no template. The paths are made once and live as long as the program.
const std::string& ItemTemplatePath(ITEM_TYPE type);
// The plain cookie of a colour 1..6 ("Prefabs/Cookies/blue" ...); "" otherwise.
const std::string& CookieTemplatePath(int color);
// The colour code a new piece of the kind carries (collectibles carry their number).
int ItemColorOf(ITEM_TYPE type);
// "Effects/Cookie Explosion (Blue)" ... "(Yellow)" for colours 1..6; "" otherwise.
const std::string& CookieExplosionPath(int color);
