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
level(12, "wide8", "bgory", [("waffle",)], lambda b: b.waffle(1, rows(3, 6)))

# 13: chocolate.
level(13, "square9", "bgory", [("chocolate",)], lambda b: b.put("1", line(3, 2, 6) + line(5, 2, 6)).put("2", at((4, 4))))

# 14: a rainbow as a target.
level(14, "square9", "bgor", [("rainbow", 1), ("cookie", 20, "b")])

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
level(20, "frame", "bgopr", [("waffle",), ("cage",)],
      lambda b: b.waffle(1, rows(6, 8)).cage(ring(2, 2, 6, 6)))

# 21: X breakers (a T of five) as a target; a breather.
level(21, "square9", "bgopr", [("x", 2), ("cookie", 40, "g")])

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
level(27, "square9", "bgopry", [("chocolate",)], lambda b: b.put("3", at((4, 4))).put("2", at((4, 3), (4, 5), (3, 4), (5, 4))).put("1", ring(3, 3, 5, 5)))
level(28, "pillars", "bgory", [("waffle",)], lambda b: b.waffle(1, rows(4, 8)))
level(29, "square9", "bgory", [("cage",), ("marshmallow", 10)],
      lambda b: b.cage(line(2, 0, 8)).put("M", at((6, 1), (6, 3), (6, 5), (6, 7))), marshmallow_margin=1)
level(30, "frame", "bgopr", [("waffle",), ("cage",), ("cookie", 25, "p")],
      lambda b: b.waffle(1, rows(6, 8)).cage(cols(0, 8, top=3, bottom=5)))
# 31: rock candy.
level(31, "square9", "bgory", [("rock",)], lambda b: b.put("K", at((3, 2), (3, 6), (5, 2), (5, 6), (4, 4))))
level(32, "diamond", "bgory", [("rock",), ("cookie", 20, "y")], lambda b: b.put("K", line(4, 1, 7)))
level(33, "cup", "bgory", [("waffle",), ("striped", 3)], lambda b: b.waffle(1, rows(3, 5)))
level(34, "square9", "bgopr", [("chocolate",), ("cage",)],
      lambda b: b.put("2", line(7, 0, 8)).cage(line(5, 0, 8)))
level(35, "twin", "bgopr", [("waffle",), ("rock",)],
      lambda b: b.waffle(1, rows(5, 8)).put("K", at((6, 1), (6, 4), (6, 7))))
level(36, "corners", "bgopr", [("cookie", 45, "g"), ("bomb", 3)])
level(37, "arch", "bgopry", [("marshmallow", 20), ("cookie", 30, "r")],
      lambda b: b.put("M", rows(4, 5)), marshmallow_margin=0)
level(38, "square9", "bgory", [("waffle",), ("chocolate",)],
      lambda b: b.waffle(1, rows(0, 8)).put("1", checker(6, 0, 8, 8)))
level(39, "hourglass", "bgory", [("cage",), ("striped", 3)], lambda b: b.cage(rect(3, 2, 5, 6)))
level(40, "square9", "bgopry", [("waffle",), ("cage",), ("chocolate",)],
      lambda b: b.waffle(1, rows(7, 8)).cage(line(6, 1, 7)).put("2", at((4, 0), (4, 8))).put("1", line(4, 2, 6)))
level(41, "valley", "bgopr", [("score", 25000), ("cookie", 40, "o")])
level(42, "square9", "bgory", [("rock",), ("waffle",)],
      lambda b: b.put("K", checker(2, 1, 3, 7)).waffle(1, rows(5, 8)))
level(43, "towers", "bgory", [("chocolate",), ("marshmallow", 12)],
      lambda b: b.put("2", at((8, 0), (8, 8), (7, 0), (7, 8))).put("M", line(5, 2, 6)), marshmallow_margin=1)
level(44, "cross", "bgory", [("x", 1), ("cage",)], lambda b: b.cage(at((2, 3), (2, 5), (6, 3), (6, 5), (4, 1), (4, 7))))
level(45, "pillars", "bgopry", [("waffle",), ("rock",), ("cookie", 40, "b")],
      lambda b: b.waffle(3, rect(6, 3, 8, 5)).waffle(1, rows(6, 8)).put("K", at((5, 1), (5, 4), (5, 7))))
level(46, "square9", "bgopr", [("rainbow", 1), ("cookie", 40, "r")])
level(47, "steps", "bgopry", [("chocolate",), ("cookie", 30, "g")],
      lambda b: b.put("3", at((8, 4))).put("2", line(8, 2, 6)).put("1", line(7, 3, 7)))
level(48, "diamond", "bgory", [("cage",), ("waffle",)],
      lambda b: b.cage(ring(2, 2, 6, 6)).waffle(1, rect(3, 3, 5, 5)))
level(49, "heart", "bgopry", [("marshmallow", 24), ("rock",)],
      lambda b: b.put("M", line(3, 1, 7)).put("K", at((5, 3), (5, 5))), marshmallow_margin=1)
level(50, "frame", "bgopry", [("waffle",), ("chocolate",), ("cage",)],
      lambda b: b.waffle(1, rows(1, 2)).put("1", line(7, 1, 7)).cage(line(6, 2, 6)))
level(51, "square9", "bgopr", [("cookie", 45, "o"), ("striped", 4)])
level(52, "cup", "bgory", [("rock",), ("chocolate",)],
      lambda b: b.put("K", line(5, 1, 7)).put("1", line(7, 1, 7)))
level(53, "twin", "bgory", [("cage",), ("marshmallow", 12)],
      lambda b: b.cage(rows(2, 3)).put("M", line(6, 0, 8)), marshmallow_margin=1)
level(54, "bridge", "bgory", [("waffle",), ("bomb", 2)], lambda b: b.waffle(1, rows(5, 8)))
level(55, "square9", "bgopry", [("chocolate",), ("rock",), ("waffle",)],
      lambda b: b.put("3", at((0, 0), (0, 8))).put("K", line(4, 2, 6)).waffle(2, rows(6, 8)))
level(56, "long7", "bgopr", [("score", 25000), ("cookie", 40, "b")])
level(57, "hourglass", "bgory", [("waffle",), ("cage",)],
      lambda b: b.waffle(3, rect(3, 3, 4, 5)).cage(at((0, 0), (0, 8), (8, 0), (8, 8), (3, 2), (3, 6))))
level(58, "square9", "bgory", [("chocolate",), ("x", 1)],
      lambda b: b.put("4", at((4, 4))).put("2", ring(3, 3, 5, 5)))
level(59, "arch", "bgory", [("rock",), ("marshmallow", 12), ("waffle",)],
      lambda b: b.put("K", at((2, 2), (2, 6))).put("M", line(4, 0, 8)).waffle(1, rows(5, 6)), marshmallow_margin=1)
level(60, "frame", "bgopry", [("cage",), ("chocolate",), ("waffle",)],
      lambda b: b.cage(at((1, 0), (1, 8), (2, 0), (2, 8))).put("2", at((6, 3), (6, 4), (6, 5))).waffle(1, rows(7, 8)))

# 61: gingerbread men.
GINGER = {"max": 2, "columns": [2, 4, 6]}
level(61, "square9", "bgory", [("gingerbread", 8), ("cookie", 30, "g")], lambda b: b.put("J", at((8, 4))), gingerbread=GINGER)
level(62, "corners", "bgopry", [("gingerbread", 10), ("cookie", 30, "r")], lambda b: b.put("J", at((8, 2), (8, 6))),
      gingerbread={"max": 2, "columns": [1, 4, 7]})
level(63, "square9", "bgopry", [("gingerbread", 8), ("waffle",)],
      lambda b: b.waffle(1, rows(0, 2)).put("J", at((8, 4))), gingerbread=GINGER)
level(64, "towers", "bgopry", [("gingerbread", 8), ("cage",)],
      lambda b: b.cage(line(4, 0, 8)), gingerbread={"max": 2, "columns": [0, 8]})
level(65, "square9", "bgopry", [("gingerbread", 14), ("chocolate",)],
      lambda b: b.put("2", line(1, 1, 7)).put("J", at((8, 3), (8, 5))), gingerbread={"max": 3, "columns": [1, 3, 5, 7]})
level(66, "heart", "bgopr", [("cookie", 45, "g"), ("gingerbread", 8)], lambda b: b.put("J", at((7, 4))),
      gingerbread={"max": 2, "columns": [3, 4, 5]})
level(67, "diamond", "bgopry", [("gingerbread", 8), ("rock",)],
      lambda b: b.put("K", at((3, 1), (3, 7), (5, 1), (5, 7))), gingerbread={"max": 2, "columns": [3, 4, 5]})
level(68, "square9", "bgopry", [("gingerbread", 10), ("marshmallow", 20)],
      lambda b: b.put("M", line(2, 0, 8)), gingerbread=GINGER, marshmallow_margin=1)
level(69, "pillars", "bgory", [("waffle",), ("gingerbread", 3)],
      lambda b: b.waffle(1, rows(2, 4)), gingerbread={"max": 2, "columns": [0, 3, 5, 8]})
level(70, "frame", "bgopry", [("gingerbread", 10), ("cage",), ("waffle",)],
      lambda b: b.cage(line(2, 0, 8)).waffle(1, rows(6, 8)), gingerbread={"max": 3, "columns": [1, 4, 7]})
level(71, "square9", "bgopr", [("striped", 6), ("gingerbread", 8)], gingerbread=GINGER)
level(72, "cup", "bgopry", [("chocolate",), ("gingerbread", 8)],
      lambda b: b.put("1", line(3, 0, 8)).put("2", at((4, 4))), gingerbread={"max": 2, "columns": [2, 4, 6]})
level(73, "bridge", "bgopry", [("gingerbread", 8), ("rock",)],
      lambda b: b.put("K", line(1, 2, 6)), gingerbread={"max": 2, "columns": [0, 4, 8]})
level(74, "square9", "bgopry", [("cage",), ("gingerbread", 8), ("bomb", 2)],
      lambda b: b.cage(checker(6, 0, 8, 8, 1)), gingerbread=GINGER)
level(75, "hourglass", "bgopr", [("gingerbread", 5), ("waffle",), ("chocolate",)],
      lambda b: b.waffle(2, rows(0, 1)).put("2", at((4, 3), (4, 5))), gingerbread={"max": 3, "columns": [0, 2, 4, 6, 8]})

# 76: collectibles, which leave at the bottom of the marked columns.
level(76, "square9", "bgory", [("collectible", 4, 1)], lambda b: b.put("@", at((0, 2), (0, 6))),
      collect={"exits": [0, 1, 2, 3, 4, 5, 6, 7, 8], "max": 2})
level(77, "square9", "bgory", [("collectible", 3, 1), ("cookie", 20, "b")], lambda b: b.put("@", at((1, 4))),
      collect={"exits": [2, 4, 6], "enter": [2, 4, 6], "max": 2})
level(78, "cross", "bgory", [("collectible", 3, 2), ("waffle",)],
      lambda b: b.put("&", at((0, 3), (0, 5))).waffle(1, rows(3, 5)), collect={"exits": [2, 3, 4, 5, 6], "max": 2})
level(79, "square9", "bgory", [("collectible", 2, 1), ("cage",)],
      lambda b: b.put("@", at((0, 1), (0, 7))).cage(at((5, 0), (5, 2), (5, 3), (5, 5), (5, 6), (5, 8))), collect={"exits": list(range(9)), "enter": [1, 4, 7], "max": 2})
level(80, "towers", "bgopr", [("collectible", 4, 3), ("chocolate",)],
      lambda b: b.put("$", at((0, 0), (0, 8))).put("1", line(6, 1, 7)), collect={"exits": [0, 2, 6, 8], "max": 2})
level(81, "heart", "bgopr", [("collectible", 3, 1), ("cookie", 30, "r")], lambda b: b.put("@", at((0, 3))),
      collect={"exits": [3, 4, 5], "max": 1})
level(82, "square9", "bgory", [("collectible", 2, 1), ("collectible", 2, 2), ("rock",)],
      lambda b: b.put("@", at((0, 2))).put("&", at((0, 6))).put("K", at((4, 2), (4, 6))),
      collect={"exits": [0, 2, 4, 6, 8], "max": 2})
level(83, "valley", "bgory", [("collectible", 3, 3), ("marshmallow", 10)],
      lambda b: b.put("$", at((0, 1), (0, 7))).put("M", line(5, 0, 8)),
      collect={"exits": [1, 4, 7], "max": 2}, marshmallow_margin=1)
level(84, "square9", "bgopry", [("collectible", 3, 1), ("gingerbread", 6)], lambda b: b.put("@", at((0, 4))),
      collect={"exits": [0, 4, 8], "max": 2}, gingerbread={"max": 2, "columns": [2, 6]})
level(85, "frame", "bgopr", [("collectible", 3, 2), ("waffle",), ("cage",)],
      lambda b: b.put("&", at((0, 1))).waffle(2, rows(6, 8)).cage(line(2, 3, 5)),
      collect={"exits": [0, 1, 2, 6, 7, 8], "max": 2})
level(86, "square9", "bgory", [("x", 2), ("bomb", 3), ("cookie", 40, "o")])
level(87, "pillars", "bgory", [("collectible", 3, 1), ("chocolate",)],
      lambda b: b.put("@", at((0, 0), (0, 8))).put("2", line(5, 2, 6)), collect={"exits": [0, 3, 5, 8], "max": 2})
level(88, "square9", "bgory", [("collectible", 3, 2), ("rock",)],
      lambda b: b.put("&", at((0, 2), (0, 6))).put("K", at((4, 1), (4, 3), (4, 5), (4, 7))), collect={"exits": list(range(9)), "enter": [2, 4, 6], "max": 2})
level(89, "square9", "bgopry", [("collectible", 2, 1), ("gingerbread", 6), ("waffle",)],
      lambda b: b.put("@", at((0, 4))).waffle(1, rows(0, 1)), collect={"exits": [3, 4, 5], "max": 1},
      gingerbread={"max": 2, "columns": [1, 7]})
level(90, "hourglass", "bgopr", [("collectible", 2, 3), ("cage",), ("chocolate",)],
      lambda b: b.put("$", at((0, 3), (0, 5))).cage(at((6, 0), (6, 1), (6, 7), (6, 8))).put("2", at((3, 2), (3, 6))),
      collect={"exits": [3, 4, 5], "max": 2})
level(91, "diamond", "bgopr", [("score", 30000), ("cookie", 40, "b")])
level(92, "square9", "bgory", [("collectible", 3, 1), ("marshmallow", 12), ("cage",)],
      lambda b: b.put("@", at((0, 0), (0, 4))).put("M", line(4, 0, 8)).cage(at((6, 0), (6, 8), (7, 4))),
      collect={"exits": [0, 4, 8], "max": 2}, marshmallow_margin=1)
level(93, "twin", "bgory", [("gingerbread", 5), ("waffle",)],
      lambda b: b.waffle(2, rows(0, 3)), gingerbread={"max": 3, "columns": [0, 2, 6, 8]})
level(94, "bridge", "bgory", [("collectible", 3, 2), ("rock",), ("chocolate",)],
      lambda b: b.put("&", at((0, 4))).put("K", at((5, 1), (5, 7))).put("1", line(6, 2, 6)),
      collect={"exits": [1, 4, 7], "max": 2})
level(95, "frame", "bgopry", [("waffle",), ("cage",), ("chocolate",), ("rock",)],
      lambda b: b.waffle(3, rect(7, 3, 8, 5)).waffle(1, rows(7, 8)).cage(line(1, 0, 8)).put("2", at((6, 0), (6, 8))).put("K", at((2, 4))))
level(96, "square9", "bgory", [("rainbow", 2), ("striped", 5), ("cookie", 40, "g")])
level(97, "tall9", "bgory", [("collectible", 2, 1), ("gingerbread", 4), ("cage",)],
      lambda b: b.put("@", at((0, 1), (0, 7))).cage(at((5, 0), (5, 2), (5, 3), (5, 5), (5, 6), (5, 8))),
      collect={"exits": [1, 4, 7], "max": 2}, gingerbread={"max": 2, "columns": [0, 4, 8]})
level(98, "cross", "bgopry", [("chocolate",), ("marshmallow", 20), ("waffle",)],
      lambda b: b.put("3", at((4, 4))).put("1", at((4, 3), (4, 5))).put("M", line(2, 2, 6)).waffle(1, rows(5, 8)),
      marshmallow_margin=1)
level(99, "square9", "bgory", [("collectible", 3, 1), ("rock",), ("waffle",)],
      lambda b: b.put("@", at((0, 2), (0, 6))).put("K", at((3, 1), (3, 4), (3, 7))).waffle(2, rows(6, 8)),
      collect={"exits": [0, 2, 4, 6, 8], "max": 2})
level(100, "heart", "bgopr", [("gingerbread", 4), ("collectible", 2, 2), ("waffle",), ("cage",)],
      lambda b: b.put("&", at((0, 3), (0, 5))).waffle(1, rows(4, 6)).cage(at((3, 1), (3, 2), (3, 6), (3, 7))),
      collect={"exits": [3, 4, 5], "max": 2}, gingerbread={"max": 2, "columns": [3, 5]})

assert sorted(LEVELS) == list(range(1, 101)), "every level from 1 to 100 has one design"
