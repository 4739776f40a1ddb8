"""The designs of levels 1 to 100, one entry each.

An entry names the board shape, the cookie colours (letters of b g o p r y), the targets and what is
painted on the board. Targets: ("cookie", amount, colour), ("score", points), ("waffle",), ("cage",),
("chocolate",), ("rock",) (an amount left out means everything of that kind drawn on the board),
("marshmallow", amount), ("striped", n), ("bomb", n), ("x", n), ("rainbow", n), ("gingerbread", n),
("collectible", n, number).

Moves and star scores are not written here: tools/levels/tuning.json holds the values measured with
the bots (tools/levels/tune.py), and a level without a measurement yet plays with `moves` below.

The first levels each teach one thing, in the order the lessons come: a first swap (1), striped
cookies (2), bombs and two breakers together (3), the rainbow (4), waffles (5), a combination (6),
the single-piece booster (7), cages (9), the five-moves pre-level booster (10), the row booster (12),
chocolate (13), the column booster (15), marshmallows (16), the rainbow booster (18), the pre-level
rainbow (20) and bomb (23), the oven (25), rock candy (31), gingerbread men (61) and collectibles (76).
Targets new to the player get a level of their own too: striped cookies (8), bombs (11), rainbows
(14), score (19), X breakers (21). Every fifth level is a harder one and the level after it a breather.
Between the elements, a new board idea or combination comes at least every ten levels: single holes
the pieces slide around (36), breakers locked in cages (41), two boards side by side (46), ten rows
and a vault of rock candy (51), a ragged bottom (56), gingerbread men on ten rows (66) and past
cages (71), collectibles on two boards (81), rainbows in cages (86), waffles on the ragged board (91)
and chocolate six layers thick (96). Most boards are shapes of their own; the plain 9 x 9 square is
kept for the lessons and a few others.
"""

from shapes import Board, SHAPES, at, checker, cols, line, rect, ring, rows

LEVELS = {}


def level(n, shape, colours, targets, paint=None, moves=30, **rules):
    """Registers level n. `paint` draws on the Board; `rules` holds gingerbread, collect,
    marshmallow_margin and legend settings."""
    b = Board(shape)
    if paint:
        paint(b)
    LEVELS[n] = {"level": n, "colours": colours, "targets": targets, "moves": moves, **b.design(), **rules}


# ---- the lessons --------------------------------------------------------------------------------

# 1: nine wide; the red at cell 5 dragged down onto cell 14 completes three reds in row 1.
level(1, "square9", "bgry", [("cookie", 20, "r")], lambda b: b.draw([
    "     r   ",
    "   rrb   ",
]))

# 2: seven wide. Cell 10 down onto 17 makes four greens in row 2 (a striped cookie at cell 17);
# the green from row 1 then falls beside it, and cell 26 up onto 19 lines the striped cookie up.
level(2, "square7", "gopry", [("cookie", 15, "g")], lambda b: b.draw([
    " yr p  ",
    " rpggo ",
    "oggrgy ",
    "    rg ",
    "    po ",
]))

# 3: eight wide. Cell 14 down onto 22 closes an L of reds (a bomb at cell 22, which falls to 38);
# 38 down onto 46 sets it off in row 5. Cell 18 down onto 26 makes four oranges in row 3 (a
# striped cookie at 26), and 26 onto 34 swaps it with the yellow bomb waiting there.
level(3, "square8", "bgopry", [("cookie", 15, "o")], lambda b: b.draw([
    "      g ",
    "    yprg",
    " yogrrb ",
    "oopoboro",
    " bQgoyry",
    "  g rrgb",
]), legend={"Q": "yellow_bomb_breaker"})

# 4: eight wide. Cell 36 right onto 37 makes five blues in column 5 (a rainbow at 37 that falls
# to 53); 52 right onto 53 trades the rainbow for a red and clears every red.
level(4, "square8", "bgory", [("cookie", 20, "b")], lambda b: b.draw([
    "        ",
    "     g  ",
    "     b  ",
    "    rb  ",
    "   ybog ",
    "    yb  ",
    "    rb  ",
    "     r  ",
]))

# 5: waffles under the middle; cell 42 right onto 43 makes three reds in column 7 over them.
level(5, "square9", "bgory", [("waffle",)], lambda b: b.waffle(1, rect(2, 2, 6, 7)).draw([
    "         ",
    "       y ",
    "       r ",
    "      gr ",
    "     orb ",
    "       g ",
]))

# 6: a row breaker and a column breaker side by side at cells 45 and 46: swapped, they cross.
level(6, "square9", "bgopr", [("cookie", 20, "p"), ("striped", 2)], lambda b: b.draw([
    "", "", "", "", "",
    "ST       ",
]), legend={"S": "red_row_breaker", "T": "blue_column_breaker"})

# 7: the single-piece booster.
level(7, "corners", "bgory", [("cookie", 18, "o"), ("cookie", 18, "y")])

# 8: striped cookies as a target.
level(8, "diamond", "bgor", [("striped", 5)])

# 9: cages.
level(9, "square9", "bgory", [("cage",)], lambda b: b.cage(line(4, 1, 7)))

# 10: the five-moves pre-level booster; a breather with waffles and cookies.
level(10, "cross", "bgory", [("waffle",), ("cookie", 15, "g")], lambda b: b.waffle(1, rect(4, 2, 6, 6)))

# 11: bombs as a target.
level(11, "hourglass", "bgor", [("bomb", 2)])

# 12: the row booster; wide waffle rows.
level(12, "wide8", "bgory", [("waffle",)], lambda b: b.waffle(1, rows(3, 5)))

# 13: chocolate.
level(13, "square9", "bgory", [("chocolate",)], lambda b: b.put("1", line(3, 2, 6) + line(5, 2, 6)).put("2", at((4, 4))))

# 14: a rainbow as a target.
level(14, "square8", "bgor", [("rainbow", 1), ("cookie", 20, "b")])

# 15: the column booster; a harder level: cages and waffles.
level(15, "towers", "bgopr", [("cage",), ("waffle",)],
      lambda b: b.cage(cols(1, 7, top=3, bottom=6)).waffle(1, rows(7, 8)))

# 16: marshmallows; a breather.
level(16, "square9", "bgory", [("marshmallow", 12)],
      lambda b: b.put("M", line(4, 0, 8)), marshmallow_margin=2)

# 17: waffles of two layers, columns that start lower.
level(17, "steps", "bgory", [("waffle",)], lambda b: b.waffle(2, rect(7, 2, 8, 6)).waffle(1, rect(5, 1, 6, 6)))

# 18: the rainbow booster; chocolate of two layers.
level(18, "square9", "bgory", [("chocolate",), ("cookie", 20, "r")],
      lambda b: b.put("2", rect(4, 3, 5, 5)))

# 19: a score target.
level(19, "valley", "bgory", [("score", 12000)])

# 20: the pre-level rainbow; a harder level.
level(20, "frame", "bgor", [("waffle",), ("cage",)],
      lambda b: b.waffle(1, rows(7, 8)).cage(ring(2, 2, 6, 6)))

# 21: X breakers (a T of five) as a target; a breather.
level(21, "plus", "bgor", [("x", 1), ("cookie", 25, "g")])

# 22: a gap row and marshmallows.
level(22, "bridge", "bgory", [("marshmallow", 24), ("cookie", 35, "o")],
      lambda b: b.put("M", line(4, 0, 8)), marshmallow_margin=1)

# 23: the pre-level bomb; chocolate over waffles.
level(23, "square9", "bgory", [("chocolate",), ("waffle",)],
      lambda b: b.put("1", rect(6, 2, 7, 6)).waffle(1, rect(6, 2, 8, 6)))

# 24: cages on the steps.
level(24, "steps", "bgory", [("cage",), ("cookie", 20, "b")], lambda b: b.cage(checker(6, 1, 8, 7)))

# 25: the oven; a harder level.
level(25, "square9", "bgopr", [("waffle",), ("chocolate",)],
      lambda b: b.waffle(2, rect(5, 1, 8, 7)).put("1", ring(2, 2, 4, 6)))

# ---- combining what has been taught --------------------------------------------------------------

level(26, "heart", "bgory", [("cookie", 30, "r"), ("cookie", 30, "b")])
level(27, "corners", "bgopr", [("chocolate",)], lambda b: b.put("3", at((4, 4))).put("2", at((4, 3), (4, 5), (3, 4), (5, 4))).put("1", ring(3, 3, 5, 5)))
level(28, "pillars", "bgory", [("waffle",)], lambda b: b.waffle(1, rows(6, 8)))
level(29, "wide8", "bgory", [("cage",), ("marshmallow", 10)],
      lambda b: b.cage(line(2, 1, 7)).put("M", at((6, 1), (6, 3), (6, 5), (6, 7))), marshmallow_margin=1)
level(30, "frame", "bgor", [("waffle",), ("cage",), ("cookie", 20, "o")],
      lambda b: b.waffle(1, rows(7, 8)).cage(cols(0, 8, top=3, bottom=5)))
# 31: rock candy.
level(31, "square9", "bgory", [("rock",)], lambda b: b.put("K", at((3, 2), (3, 6), (5, 2), (5, 6), (4, 4))))
level(32, "diamond", "bgory", [("rock",), ("cookie", 20, "y")], lambda b: b.put("K", line(4, 1, 7)))
level(33, "cup", "bgory", [("waffle",), ("striped", 3)], lambda b: b.waffle(1, rows(3, 5)))
level(34, "square8", "bgopr", [("chocolate",), ("cage",)],
      lambda b: b.put("2", line(7, 0, 8)).cage(line(5, 0, 8)))
level(35, "twin", "bgopr", [("waffle",), ("rock",)],
      lambda b: b.waffle(1, rows(5, 8)).put("K", at((6, 1), (6, 4), (6, 7))))
# 36: a new board idea: single holes, the pieces slide around them.
level(36, "sieve", "bgor", [("cookie", 35, "g"), ("bomb", 2)])
level(37, "arch", "bgopr", [("marshmallow", 20), ("cookie", 30, "r")],
      lambda b: b.put("M", rows(4, 5)), marshmallow_margin=0)
level(38, "plus", "bgory", [("waffle",), ("chocolate",)],
      lambda b: b.waffle(1, rows(2, 6)).put("1", checker(6, 0, 8, 8)))
level(39, "hourglass", "bgory", [("cage",), ("striped", 3)], lambda b: b.cage(rect(3, 2, 5, 6)))
level(40, "square9", "bgopr", [("waffle",), ("cage",), ("chocolate",)],
      lambda b: b.waffle(1, rows(7, 8)).cage(line(6, 1, 7)).put("2", at((4, 0), (4, 8))).put("1", line(4, 2, 6)))
# 41: breakers locked in cages: free them and they fire.
level(41, "corners", "bgopr", [("cage",), ("cookie", 30, "o")],
      lambda b: b.draw(["", "", "", "", " S T S T "]).cage(at((4, 1), (4, 3), (4, 5), (4, 7))),
      legend={"S": "red_row_breaker", "T": "blue_column_breaker"})
level(42, "long7", "bgory", [("rock",), ("waffle",)],
      lambda b: b.put("K", checker(2, 1, 3, 7)).waffle(1, rows(5, 8)))
level(43, "towers", "bgory", [("chocolate",), ("marshmallow", 12)],
      lambda b: b.put("2", at((8, 0), (8, 8), (7, 0), (7, 8))).put("M", line(5, 2, 6)), marshmallow_margin=1)
level(44, "cross", "bgory", [("x", 1), ("cage",)], lambda b: b.cage(at((2, 3), (2, 5), (6, 3), (6, 5), (4, 1), (4, 7))))
level(45, "pillars", "bgopr", [("waffle",), ("rock",), ("cookie", 30, "b")],
      lambda b: b.waffle(3, rect(6, 3, 8, 5)).waffle(1, rows(6, 8)).put("K", at((5, 1), (5, 4), (5, 7))))
# 46: two boards side by side: nothing lines up across the middle.
level(46, "islands", "bgor", [("rainbow", 1), ("cookie", 30, "r")])
level(47, "steps", "bgopr", [("chocolate",), ("cookie", 30, "g")],
      lambda b: b.put("3", at((8, 4))).put("2", line(8, 2, 6)).put("1", line(7, 3, 7)))
level(48, "diamond", "bgory", [("cage",), ("waffle",)],
      lambda b: b.cage(ring(2, 2, 6, 6)).waffle(1, rect(3, 3, 5, 5)))
level(49, "heart", "bgopry", [("marshmallow", 24), ("rock",)],
      lambda b: b.put("M", line(3, 1, 7)).put("K", at((5, 3), (5, 5))), marshmallow_margin=1)
level(50, "frame", "bgopr", [("waffle",), ("chocolate",), ("cage",)],
      lambda b: b.waffle(1, rows(1, 2)).put("1", line(7, 1, 7)).cage(line(6, 2, 6)))
# 51: ten rows, and a vault: waffles walled in by rock candy.
level(51, "tall9", "bgopr", [("rock",), ("waffle",)],
      lambda b: b.put("K", ring(3, 2, 6, 6)).waffle(2, rect(4, 3, 5, 5)))
level(52, "cup", "bgory", [("rock",), ("chocolate",)],
      lambda b: b.put("K", line(5, 1, 7)).put("1", line(7, 1, 7)))
level(53, "twin", "bgory", [("cage",), ("marshmallow", 12)],
      lambda b: b.cage(rows(3, 3)).put("M", line(6, 0, 8)), marshmallow_margin=1)
level(54, "bridge", "bgory", [("waffle",), ("bomb", 2)], lambda b: b.waffle(1, rows(5, 8)))
level(55, "cross", "bgopr", [("chocolate",), ("rock",), ("waffle",)],
      lambda b: b.put("3", at((2, 0), (2, 8))).put("K", line(4, 2, 6)).waffle(1, rows(6, 8)))
# 56: a ragged bottom: the corners fill last.
level(56, "stalactites", "bgopr", [("cookie", 35, "b"), ("bomb", 2)])
level(57, "hourglass", "bgory", [("waffle",), ("cage",)],
      lambda b: b.waffle(3, rect(3, 3, 4, 5)).cage(at((0, 0), (0, 8), (8, 0), (8, 8), (3, 2), (3, 6))))
level(58, "diamond", "bgory", [("chocolate",), ("x", 1)],
      lambda b: b.put("4", at((4, 4))).put("2", ring(3, 3, 5, 5)))
level(59, "arch", "bgory", [("rock",), ("marshmallow", 12), ("waffle",)],
      lambda b: b.put("K", at((2, 2), (2, 6))).put("M", line(4, 0, 8)).waffle(1, rows(5, 6)), marshmallow_margin=1)
level(60, "frame", "bgopr", [("cage",), ("chocolate",), ("waffle",)],
      lambda b: b.cage(at((1, 0), (1, 8), (2, 0), (2, 8))).put("2", at((6, 3), (6, 4), (6, 5))).waffle(1, rows(7, 8)))

# 61: gingerbread men.
GINGER = {"max": 2, "columns": [2, 4, 6]}
level(61, "square9", "bgory", [("gingerbread", 8), ("cookie", 30, "g")], lambda b: b.put("J", at((8, 4))), gingerbread=GINGER)
level(62, "corners", "bgopry", [("gingerbread", 10), ("cookie", 30, "r")], lambda b: b.put("J", at((8, 2), (8, 6))),
      gingerbread={"max": 2, "columns": [1, 4, 7]})
level(63, "square9", "bgopry", [("gingerbread", 8), ("waffle",)],
      lambda b: b.waffle(1, rows(0, 2)).put("J", at((8, 4))), gingerbread=GINGER)
level(64, "towers", "bgopr", [("gingerbread", 8), ("cage",)],
      lambda b: b.cage(line(4, 0, 8)), gingerbread={"max": 2, "columns": [0, 8]})
level(65, "square8", "bgopry", [("gingerbread", 14), ("chocolate",)],
      lambda b: b.put("2", line(1, 1, 7)).put("J", at((8, 3), (8, 5))), gingerbread={"max": 3, "columns": [1, 3, 5, 7]})
# 66: gingerbread men on a ten-row board: a longer climb.
level(66, "tall9", "bgopr", [("cookie", 35, "g"), ("gingerbread", 6)], lambda b: b.put("J", at((9, 4))),
      gingerbread={"max": 2, "columns": [3, 4, 5]})
level(67, "diamond", "bgopry", [("gingerbread", 8), ("rock",)],
      lambda b: b.put("K", at((3, 1), (3, 7), (5, 1), (5, 7))), gingerbread={"max": 2, "columns": [3, 4, 5]})
level(68, "islands", "bgopry", [("gingerbread", 8), ("marshmallow", 16)],
      lambda b: b.put("M", line(2, 0, 8)), gingerbread={"max": 2, "columns": [1, 2, 6, 7]}, marshmallow_margin=1)
level(69, "pillars", "bgory", [("waffle",), ("gingerbread", 3)],
      lambda b: b.waffle(1, rows(2, 4)), gingerbread={"max": 2, "columns": [0, 3, 5, 8]})
level(70, "frame", "bgopr", [("gingerbread", 8), ("cage",), ("waffle",)],
      lambda b: b.cage(line(2, 0, 8)).waffle(1, rows(6, 8)), gingerbread={"max": 3, "columns": [1, 4, 7]})
# 71: gingerbread men climbing past cages.
level(71, "plus", "bgopr", [("cage",), ("gingerbread", 6)],
      lambda b: b.cage(rect(3, 0, 5, 1) + rect(3, 7, 5, 8)), gingerbread={"max": 2, "columns": [3, 4, 5]})
level(72, "cup", "bgopry", [("chocolate",), ("gingerbread", 8)],
      lambda b: b.put("1", line(3, 0, 8)).put("2", at((4, 4))), gingerbread={"max": 2, "columns": [2, 4, 6]})
level(73, "bridge", "bgopr", [("gingerbread", 8), ("rock",)],
      lambda b: b.put("K", line(1, 2, 6)), gingerbread={"max": 2, "columns": [0, 4, 8]})
level(74, "sieve", "bgopr", [("cage",), ("gingerbread", 5)],
      lambda b: b.cage(checker(6, 0, 8, 8, 1)), gingerbread=GINGER)
level(75, "hourglass", "bgopr", [("gingerbread", 5), ("waffle",), ("chocolate",)],
      lambda b: b.waffle(2, rows(0, 1)).put("2", at((4, 3), (4, 5))), gingerbread={"max": 3, "columns": [0, 2, 4, 6, 8]})

# 76: collectibles, which leave at the bottom of the marked columns.
level(76, "square9", "bgory", [("collectible", 2, 1)], lambda b: b.put("@", at((0, 2), (0, 6))),
      collect={"exits": [0, 1, 2, 3, 4, 5, 6, 7, 8], "max": 2})
level(77, "square9", "bgory", [("collectible", 3, 1), ("cookie", 20, "b")], lambda b: b.put("@", at((1, 4))),
      collect={"exits": [2, 4, 6], "enter": [2, 4, 6], "max": 2})
level(78, "cross", "bgory", [("collectible", 3, 2), ("waffle",)],
      lambda b: b.put("&", at((0, 3), (0, 5))).waffle(1, rows(3, 5)), collect={"exits": [2, 3, 4, 5, 6], "max": 2})
level(79, "square8", "bgory", [("collectible", 2, 1), ("cage",)],
      lambda b: b.put("@", at((0, 1), (0, 7))).cage(at((5, 0), (5, 2), (5, 3), (5, 5), (5, 6), (5, 8))), collect={"exits": list(range(8)), "enter": [1, 4, 6], "max": 2})
level(80, "towers", "bgopr", [("collectible", 3, 3), ("chocolate",)],
      lambda b: b.put("$", at((0, 0), (0, 8))).put("1", line(6, 1, 7)), collect={"exits": [0, 2, 6, 8], "max": 2})
# 81: collectibles on two boards side by side.
level(81, "islands", "bgor", [("collectible", 3, 1), ("cookie", 30, "r")], lambda b: b.put("@", at((0, 1), (0, 7), (1, 2))),
      collect={"exits": [0, 1, 2, 3, 5, 6, 7, 8], "enter": [1, 2, 6, 7], "max": 3})
level(82, "plus", "bgory", [("collectible", 2, 1), ("collectible", 1, 2), ("rock",)],
      lambda b: b.put("@", at((0, 3), (1, 4))).put("&", at((0, 5))).put("K", at((4, 2), (4, 6))),
      collect={"exits": [3, 4, 5], "max": 4})
level(83, "valley", "bgory", [("collectible", 3, 3), ("marshmallow", 10)],
      lambda b: b.put("$", at((0, 1), (0, 7), (3, 4))).put("M", line(5, 0, 8)),
      collect={"exits": list(range(9)), "enter": [1, 4, 7], "max": 3}, marshmallow_margin=1)
level(84, "square9", "bgopr", [("collectible", 3, 1), ("gingerbread", 6)], lambda b: b.put("@", at((0, 0), (0, 4), (0, 8))),
      collect={"exits": list(range(9)), "enter": [0, 4, 8], "max": 3}, gingerbread={"max": 2, "columns": [2, 6]})
level(85, "frame", "bgopr", [("collectible", 3, 2), ("waffle",), ("cage",)],
      lambda b: b.put("&", at((0, 1))).waffle(1, rows(6, 8)).cage(line(2, 3, 5)),
      collect={"exits": [0, 1, 2, 6, 7, 8], "max": 2})
# 86: rainbows locked in cages.
level(86, "corners", "bgory", [("cage",), ("x", 1), ("cookie", 30, "o")],
      lambda b: b.put("W", at((4, 2), (4, 6))).cage(at((4, 2), (4, 6), (3, 4), (5, 4))))
level(87, "pillars", "bgory", [("collectible", 3, 1), ("chocolate",)],
      lambda b: b.put("@", at((0, 0), (0, 8), (1, 3))).put("2", line(5, 2, 6)), collect={"exits": list(range(9)), "enter": [0, 3, 5, 8], "max": 3})
level(88, "wide8", "bgory", [("collectible", 3, 2), ("rock",)],
      lambda b: b.put("&", at((0, 2), (0, 6))).put("K", at((4, 1), (4, 3), (4, 5), (4, 7))), collect={"exits": list(range(9)), "enter": [2, 4, 6], "max": 2})
level(89, "square9", "bgopr", [("collectible", 2, 1), ("gingerbread", 6), ("waffle",)],
      lambda b: b.put("@", at((0, 4))).waffle(1, rows(0, 1)), collect={"exits": [3, 4, 5], "max": 1},
      gingerbread={"max": 2, "columns": [1, 7]})
level(90, "hourglass", "bgopr", [("collectible", 2, 3), ("cage",), ("chocolate",)],
      lambda b: b.put("$", at((0, 3), (0, 5))).cage(at((6, 0), (6, 1), (6, 7), (6, 8))).put("2", at((3, 2), (3, 6))),
      collect={"exits": [3, 4, 5], "max": 2})
# 91: waffles on the ragged board, up where the pieces fall in.
level(91, "stalactites", "bgopr", [("waffle",), ("cookie", 30, "b")], lambda b: b.waffle(1, rows(0, 3)))
level(92, "wide8", "bgory", [("collectible", 3, 1), ("marshmallow", 12), ("cage",)],
      lambda b: b.put("@", at((0, 0), (0, 4))).put("M", line(4, 0, 8)).cage(at((6, 0), (6, 8), (7, 4))),
      collect={"exits": [0, 4, 8], "max": 2}, marshmallow_margin=1)
level(93, "twin", "bgory", [("gingerbread", 5), ("waffle",)],
      lambda b: b.waffle(2, rows(0, 3)), gingerbread={"max": 3, "columns": [0, 2, 6, 8]})
level(94, "bridge", "bgory", [("collectible", 3, 2), ("rock",), ("chocolate",)],
      lambda b: b.put("&", at((0, 1), (0, 4), (0, 7))).put("K", at((5, 1), (5, 7))).put("1", line(6, 2, 6)),
      collect={"exits": list(range(9)), "enter": [1, 4, 7], "max": 3})
level(95, "frame", "bgopr", [("waffle",), ("cage",), ("chocolate",), ("rock",)],
      lambda b: b.waffle(3, rect(7, 3, 8, 5)).waffle(1, rows(7, 8)).cage(line(1, 0, 8)).put("2", at((6, 0), (6, 8))).put("K", at((2, 4))))
# 96: a block of chocolate six layers thick.
level(96, "plus", "bgory", [("chocolate",), ("striped", 4)],
      lambda b: b.put("6", at((4, 4))).put("2", at((4, 3), (4, 5), (3, 4), (5, 4))))
level(97, "tall9", "bgory", [("collectible", 2, 1), ("cage",)],
      lambda b: b.put("@", at((0, 1), (0, 7))).cage(at((5, 0), (5, 2), (5, 3), (5, 5), (5, 6), (5, 8))),
      collect={"exits": list(range(9)), "enter": [1, 4, 7], "max": 2})
level(98, "cross", "bgopr", [("chocolate",), ("marshmallow", 20), ("waffle",)],
      lambda b: b.put("3", at((4, 4))).put("1", at((4, 3), (4, 5))).put("M", line(2, 2, 6)).waffle(1, rows(5, 8)),
      marshmallow_margin=1)
level(99, "cross", "bgory", [("collectible", 3, 1), ("rock",), ("waffle",)],
      lambda b: b.put("@", at((0, 2), (0, 4), (0, 6))).put("K", at((3, 1), (3, 4), (3, 7))).waffle(1, rows(6, 8)),
      collect={"exits": [2, 3, 4, 5, 6], "enter": [2, 4, 6], "max": 3})
level(100, "heart", "bgopr", [("gingerbread", 4), ("collectible", 2, 2), ("waffle",), ("cage",)],
      lambda b: b.put("&", at((0, 3), (0, 5))).waffle(1, rows(4, 6)).cage(at((3, 1), (3, 2), (3, 6), (3, 7))),
      collect={"exits": [3, 4, 5], "max": 2}, gingerbread={"max": 2, "columns": [3, 5]})

assert sorted(LEVELS) == list(range(1, 101)), "every level from 1 to 100 has one design"
