#pragma once
// The vocabulary of the puzzle: every enumeration the board, the loader and the dialogs share.
// Values are fixed: level files and the target bar write these numbers.

enum class ITEM_TYPE : int {
    NONE = 0,
    COOKIE_RAMDOM = 1,  // level-file placeholder: a random plain cookie is generated here
    COOKIE_RAINBOW = 2,

    // Colour n owns four consecutive kinds: cookie 4n-1, column 4n, row 4n+1, bomb 4n+2.
    COOKIE_1 = 3,
    COOKIE_1_COLUMN_BREAKER = 4,
    COOKIE_1_ROW_BREAKER = 5,
    COOKIE_1_BOMB_BREAKER = 6,
    COOKIE_2 = 7,
    COOKIE_2_COLUMN_BREAKER = 8,
    COOKIE_2_ROW_BREAKER = 9,
    COOKIE_2_BOMB_BREAKER = 10,
    COOKIE_3 = 11,
    COOKIE_3_COLUMN_BREAKER = 12,
    COOKIE_3_ROW_BREAKER = 13,
    COOKIE_3_BOMB_BREAKER = 14,
    COOKIE_4 = 15,
    COOKIE_4_COLUMN_BREAKER = 16,
    COOKIE_4_ROW_BREAKER = 17,
    COOKIE_4_BOMB_BREAKER = 18,
    COOKIE_5 = 19,
    COOKIE_5_COLUMN_BREAKER = 20,
    COOKIE_5_ROW_BREAKER = 21,
    COOKIE_5_BOMB_BREAKER = 22,
    COOKIE_6 = 23,
    COOKIE_6_COLUMN_BREAKER = 24,
    COOKIE_6_ROW_BREAKER = 25,
    COOKIE_6_BOMB_BREAKER = 26,

    MARSHMALLOW = 27,

    GINGERBREAD_RANDOM = 28,  // placeholder: a gingerbread man of a random colour
    GINGERBREAD_1 = 29,
    GINGERBREAD_2 = 30,
    GINGERBREAD_3 = 31,
    GINGERBREAD_4 = 32,
    GINGERBREAD_5 = 33,
    GINGERBREAD_6 = 34,

    CHOCOLATE_1_LAYER = 35,
    CHOCOLATE_2_LAYER = 36,
    CHOCOLATE_3_LAYER = 37,
    CHOCOLATE_4_LAYER = 38,
    CHOCOLATE_5_LAYER = 39,
    CHOCOLATE_6_LAYER = 40,

    ROCK_CANDY_RANDOM = 41,  // placeholder: rock candy of a random colour
    ROCK_CANDY_1 = 42,
    ROCK_CANDY_2 = 43,
    ROCK_CANDY_3 = 44,
    ROCK_CANDY_4 = 45,
    ROCK_CANDY_5 = 46,
    ROCK_CANDY_6 = 47,

    COOKIE_1_X_BREAKER = 48,
    COOKIE_2_X_BREAKER = 49,
    COOKIE_3_X_BREAKER = 50,
    COOKIE_4_X_BREAKER = 51,
    COOKIE_5_X_BREAKER = 52,
    COOKIE_6_X_BREAKER = 53,

    COLLECTIBLE_1 = 54,
    COLLECTIBLE_2 = 55,
    COLLECTIBLE_3 = 56,
    COLLECTIBLE_4 = 57,
    COLLECTIBLE_5 = 58,
    COLLECTIBLE_6 = 59,
    COLLECTIBLE_7 = 60,
    COLLECTIBLE_8 = 61,
    COLLECTIBLE_9 = 62,
    COLLECTIBLE_10 = 63,
    COLLECTIBLE_11 = 64,
    COLLECTIBLE_12 = 65,
    COLLECTIBLE_13 = 66,
    COLLECTIBLE_14 = 67,
    COLLECTIBLE_15 = 68,
    COLLECTIBLE_16 = 69,
    COLLECTIBLE_17 = 70,
    COLLECTIBLE_18 = 71,
    COLLECTIBLE_19 = 72,
    COLLECTIBLE_20 = 73,
};

enum class TILE_TYPE : int {
    NONE = 0,          // no cell: nothing drawn, nothing stored
    PASS_THROUGH = 1,  // a gap that falling pieces cross but where none rests
    LIGHT_TILE = 2,
    DARD_TILE = 3,
};

enum class WAFFLE_TYPE : int { NONE = 0, WAFFLE_1 = 1, WAFFLE_2 = 2, WAFFLE_3 = 3 };

enum class CAGE_TYPE : int { NONE = 0, CAGE_1 = 1 };

enum class GAME_STATE : int {
    PREPARING_LEVEL = 0,
    WAITING_USER_SWAP = 1,
    PRE_WIN_AUTO_PLAYING = 2,
    OPENING_POPUP = 3,
    NO_MATCHES_REGENERATING = 4,
    DESTROYING_ITEMS = 5,
};

enum class BOOSTER_TYPE : int {
    NONE = 0,
    // in-game boosters
    SINGLE_BREAKER = 1,
    COLUMN_BREAKER = 2,
    ROW_BREAKER = 3,
    RAINBOW_BREAKER = 4,
    OVEN_BREAKER = 5,
    // pre-level boosters
    BEGIN_FIVE_MOVES = 6,
    BEGIN_RAINBOW_BREAKER = 7,
    BEGIN_BOMB_BREAKER = 8,
};

// Which runs a match search looks at: NONE means rows and columns both.
enum class FIND_DIRECTION : int { NONE = 0, ROW = 1, COLUMN = 2 };

enum class BREAKER_EFFECT : int {
    NORMAL = 0,
    BIG_ROW_BREAKER = 1,
    BIG_COLUMN_BREAKER = 2,
    CROSS = 3,
    CROSS_X_BREAKER = 4,
    BOMB_X_BREAKER = 5,
    NONE = 6,
};

enum class TARGET_TYPE : int {
    NONE = 0,
    SCORE = 1,
    COOKIE = 2,
    MARSHMALLOW = 3,
    WAFFLE = 4,
    COLLECTIBLE = 5,
    COLUMN_ROW_BREAKER = 6,
    BOMB_BREAKER = 7,
    X_BREAKER = 8,
    CAGE = 9,
    RAINBOW = 10,
    GINGERBREAD = 11,
    CHOCOLATE = 12,
    ROCK_CANDY = 13,
};

enum class SWAP_DIRECTION : int { NONE = 0, TOP = 1, RIGHT = 2, BOTTOM = 3, LEFT = 4 };

constexpr int ToInt(ITEM_TYPE t) { return static_cast<int>(t); }
constexpr ITEM_TYPE ToItemType(int v) { return static_cast<ITEM_TYPE>(v); }
// Whether a kind's number lies in [lo, hi]: the kinds of one family are numbered together.
constexpr bool KindIn(ITEM_TYPE t, int lo, int hi) { return ToInt(t) >= lo && ToInt(t) <= hi; }
