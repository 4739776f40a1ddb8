"""Board shapes and the small helpers the level designs paint them with.

A shape is drawn with '#' for a cell, ' ' for no cell and '-' for a gap that pieces fall through.
`Board` holds one drawing per layer (pieces, waffles, cages) and paints codes onto the cells it has.
"""

SHAPES = {
    "square9": ["#########"] * 9,
    "tall9": ["#########"] * 10,
    "square8": ["########"] * 9,
    "square7": ["#######"] * 8,
    "small7": ["#######"] * 7,
    "corners": [
        " ####### ",
        "#########",
        "#########",
        "#########",
        "#########",
        "#########",
        "#########",
        "#########",
        " ####### ",
    ],
    "diamond": [
        "   ###   ",
        "  #####  ",
        " ####### ",
        "#########",
        "#########",
        "#########",
        " ####### ",
        "  #####  ",
        "   ###   ",
    ],
    "hourglass": [
        "#########",
        "#########",
        " ####### ",
        "  #####  ",
        "  #####  ",
        " ####### ",
        "#########",
        "#########",
        "#########",
    ],
    "towers": [  # the middle column starts lower
        "####-####",
        "####-####",
        "#### ####",
        "#########",
        "#########",
        "#########",
        "#########",
        "#########",
        "#########",
    ],
    "steps": [  # columns that start lower towards the right
        "###      ",
        "####     ",
        "#####    ",
        "######   ",
        "#######  ",
        "######## ",
        "#########",
        "#########",
        "#########",
    ],
    "valley": [  # two high sides and a low middle
        "###   ###",
        "###   ###",
        "####-####",
        "#########",
        "#########",
        "#########",
        "#########",
        "#########",
        "#########",
    ],
    "bridge": [  # a gap row pieces fall through
        "#########",
        "#########",
        "#########",
        "#-#-#-#-#",
        "#########",
        "#########",
        "#########",
        "#########",
        "#########",
    ],
    "twin": [  # two halves joined at the bottom
        "####-####",
        "####-####",
        "####-####",
        "####-####",
        "#########",
        "#########",
        "#########",
        "#########",
        "#########",
    ],
    "cross": [  # the side columns start lower, fed through gaps above them
        "--#####--",
        "--#####--",
        "#########",
        "#########",
        "#########",
        "#########",
        "#########",
        "  #####  ",
        "  #####  ",
    ],
    "frame": [  # a hole in the middle
        "#########",
        "#########",
        "#########",
        "###   ###",
        "###   ###",
        "###---###",
        "#########",
        "#########",
        "#########",
    ],
    "pillars": [
        "#########",
        "#########",
        "#-##-##-#",
        "#-##-##-#",
        "#########",
        "#########",
        "#########",
        "#########",
        "#########",
    ],
    "cup": [  # the middle starts lower, fed through gaps above it
        "##-----##",
        "##-----##",
        "###---###",
        "#########",
        "#########",
        "#########",
        "#########",
        " ####### ",
        "  #####  ",
    ],
    "arch": [
        "#########",
        "#########",
        "#########",
        "#########",
        "#########",
        "#########",
        "###---###",
        "###   ###",
        "###   ###",
    ],
    "heart": [
        " ### ### ",
        "#########",
        "#########",
        "#########",
        "#########",
        " ####### ",
        "  #####  ",
        "   ###   ",
    ],
    "sieve": [  # single holes the pieces slide around
        "#########",
        "#########",
        "## ### ##",
        "#########",
        "#### ####",
        "#########",
        "## ### ##",
        "#########",
        "#########",
    ],
    "islands": [  # two boards side by side: nothing lines up across the middle
        "#### ####",
        "#### ####",
        "#### ####",
        "#### ####",
        "#### ####",
        "#### ####",
        "#### ####",
        "#### ####",
        "#### ####",
    ],
    "stalactites": [  # every column open at the top, the bottom ragged
        "#########",
        "#########",
        "#########",
        "#########",
        "#########",
        "# ##### #",
        "# ## ## #",
        "# #   # #",
        "#       #",
    ],
    "plus": [  # a broad cross: the side arms fed through gaps above them
        "---###---",
        "---###---",
        "--#####--",
        "#########",
        "#########",
        "#########",
        "  #####  ",
        "   ###   ",
        "   ###   ",
    ],
    "wide8": ["#########"] * 8,
    "long7": ["--#####--"] * 2 + ["#########"] * 6 + ["  #####  "] * 2,
}


class Board:
    """Three drawings of one shape: pieces ('.' random cookies to start), waffles and cages."""

    def __init__(self, shape):
        rows = SHAPES[shape] if isinstance(shape, str) else shape
        self.pieces = [list(r.replace("#", ".")) for r in rows]
        self.waffles = [[" "] * len(r) for r in rows]
        self.cages = [[" "] * len(r) for r in rows]
        self.height, self.width = len(rows), max(len(r) for r in rows)

    def cell(self, i, j):
        return 0 <= i < self.height and 0 <= j < len(self.pieces[i]) and self.pieces[i][j] not in " -"

    def cells(self, where):
        return [(i, j) for i, j in where if self.cell(i, j)]

    def put(self, code, where):
        for i, j in self.cells(where):
            self.pieces[i][j] = code
        return self

    def waffle(self, level, where):
        for i, j in self.cells(where):
            self.waffles[i][j] = str(level)
        return self

    def cage(self, where):
        for i, j in self.cells(where):
            self.cages[i][j] = "c"
        return self

    def draw(self, rows):
        """Fixed pieces drawn over the board: any character but ' ' replaces the cell's piece."""
        for i, r in enumerate(rows):
            for j, c in enumerate(r):
                if c != " " and self.cell(i, j):
                    self.pieces[i][j] = c
        return self

    def design(self):
        return {"board": ["".join(r) for r in self.pieces],
                "waffles": ["".join(r) for r in self.waffles],
                "cages": ["".join(r) for r in self.cages]}


# Where to paint: lists of (row, column).
def rect(i0, j0, i1, j1):
    return [(i, j) for i in range(i0, i1 + 1) for j in range(j0, j1 + 1)]


def rows(i0, i1, width=9):
    return rect(i0, 0, i1, width - 1)


def cols(*js, top=0, bottom=9):
    return [(i, j) for j in js for i in range(top, bottom + 1)]


def at(*cells):
    return list(cells)


def checker(i0, j0, i1, j1, parity=0):
    return [(i, j) for i, j in rect(i0, j0, i1, j1) if (i + j) % 2 == parity]


def ring(i0, j0, i1, j1):
    return [(i, j) for i, j in rect(i0, j0, i1, j1) if i in (i0, i1) or j in (j0, j1)]


def line(i, j0, j1):
    return [(i, j) for j in range(j0, j1 + 1)]
