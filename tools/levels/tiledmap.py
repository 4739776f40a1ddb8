"""Writes one level design as a Tiled map in the array form the game reads.

A design draws its board as rows of characters (see BOARD_CODES and the layer codes below); this module
turns the drawing, the targets and the rules into the map's layers and properties. The shared tileset
is the one every level carries, in one fixed order, so all levels share one tile numbering.
"""

import json

# The shared tileset, in tile-number order (tile number = index; a layer value is tile number + 1).
TILE_NAMES = (
    ["none_tile", "pass_through_tile", "light_tile", "dark_tile", "waffle_1", "waffle_2", "waffle_3",
     "cage_1", "random_item", "rainbow"]
    + [f"{c}{kind}" for c in ("blue", "green", "orange", "purple", "red", "yellow")
       for kind in ("", "_column_breaker", "_row_breaker", "_bomb_breaker")]
    + ["marshmallow", "generic_gingerbread"]
    + [f"{c}_gingerbread" for c in ("blue", "green", "orange", "purple", "red", "yellow")]
    + [f"chocolate_{n}" for n in range(1, 7)]
    + ["generic_rock_candy"]
    + [f"{c}_rock_candy" for c in ("blue", "green", "orange", "purple", "red", "yellow")]
    + [f"{c}_x_breaker" for c in ("blue", "green", "orange", "purple", "red", "yellow")]
    + [f"collectible_{n}" for n in range(1, 21)]
)
VALUE = {name: number + 1 for number, name in enumerate(TILE_NAMES)}

COLOURS = "bgopry"  # blue green orange purple red yellow: colour codes 1..6
COLOUR_NAMES = {"b": "blue", "g": "green", "o": "orange", "p": "purple", "r": "red", "y": "yellow"}
COLOUR_TEXT = {"b": "蓝色", "g": "绿色", "o": "橙色", "p": "紫色", "r": "红色", "y": "黄色"}

# Board drawing: one character per cell.
#   ' '  no cell            '-'  a gap pieces fall through
#   '.'  random cookie      b g o p r y  a cookie of that colour
#   M    marshmallow        1-6  chocolate with that many layers
#   K    rock candy (random colour)     J  gingerbread man (random colour)
#   W    rainbow            @ & $  collectibles 1, 2, 3
# A design may add its own codes (its `legend`, code -> piece name), e.g. fixed breakers.
BOARD_CODES = {
    ".": "random_item", "M": "marshmallow", "K": "generic_rock_candy", "J": "generic_gingerbread",
    "W": "rainbow", "@": "collectible_1", "&": "collectible_2", "$": "collectible_3",
    **{str(n): f"chocolate_{n}" for n in range(1, 7)},
    **{c: COLOUR_NAMES[c] for c in COLOURS},
}

# Target types as the level file numbers them.
TARGET_TYPES = {"score": 1, "cookie": 2, "marshmallow": 3, "waffle": 4, "collectible": 5,
                "striped": 6, "bomb": 7, "x": 8, "cage": 9, "rainbow": 10, "gingerbread": 11,
                "chocolate": 12, "rock": 13}
TARGET_TEXT = {"marshmallow": "块棉花糖", "waffle": "层华夫饼", "striped": "块条纹饼干",
               "bomb": "块炸弹饼干", "x": "块交叉饼干", "cage": "个笼子", "rainbow": "个彩虹球",
               "gingerbread": "个姜饼人", "chocolate": "层巧克力", "rock": "块冰糖"}


def layer(layer_id, name, width, height, data):
    return {"data": data, "height": height, "id": layer_id, "name": name, "opacity": 1,
            "type": "tilelayer", "visible": True, "width": width, "x": 0, "y": 0}


def counts(board, waffles, cages):
    """What the drawing holds, for targets whose amount is 'everything on the board'."""
    cells = "".join(board)
    return {
        "waffle": sum(int(c) for c in "".join(waffles) if c.isdigit()),
        "cage": sum(row.count("c") for row in cages),
        "chocolate": sum(int(c) for c in cells if c.isdigit()),
        "rock": cells.count("K"),
        "marshmallow": cells.count("M"),
    }


def target_text(targets):
    parts = []
    for kind, amount, extra in targets:
        if kind == "score":
            parts.append(f"得到 {amount} 分")
        elif kind == "cookie":
            parts.append(f"收集 {amount} 块{COLOUR_TEXT[extra]}饼干")
        elif kind == "collectible":
            parts.append(f"把 {amount} 个点心送到篮子里")
        else:
            parts.append(f"消除 {amount} {TARGET_TEXT[kind]}")
    return ", ".join(parts)


def check_design(design, board, colours, targets):
    """Refuses the mistakes a drawing makes easily: a cookie target in a colour the level does not
    drop, a collectible exit under no cell, a collectible drawn where it can never fall to an exit."""
    n, bottom = design["level"], len(board) - 1
    for kind, amount, extra in targets:
        if kind == "cookie" and extra not in colours:
            raise ValueError(f"level {n}: a {COLOUR_NAMES[extra]} cookie target, but {colours} fall")
    exits = design.get("collect", {}).get("exits", [])
    for x in exits:
        if board[bottom][x] in " -":
            raise ValueError(f"level {n}: collectible exit column {x} has no cell in the bottom row")
    for i, row in enumerate(board):
        for j, c in enumerate(row):
            if c in "@&$":
                if j not in exits or any(board[k][j] == " " for k in range(i, bottom + 1)):
                    raise ValueError(f"level {n}: the collectible at {i},{j} cannot fall to an exit")


def build_map(design):
    """The Tiled map (a dict) of one design; raises ValueError on a drawing that does not fit."""
    board = design["board"]
    height, width = len(board), max(len(r) for r in board)
    board = [r.ljust(width) for r in board]
    waffles = [r.ljust(width) for r in design.get("waffles", [" " * width] * height)]
    cages = [r.ljust(width) for r in design.get("cages", [" " * width] * height)]
    if len(waffles) != height or len(cages) != height:
        raise ValueError(f"level {design['level']}: layer drawings must have {height} rows")
    legend = {**BOARD_CODES, **design.get("legend", {})}

    tiles, waffle_data, items, cage_data = [], [], [], []
    for i in range(height):
        for j in range(width):
            c = board[i][j]
            if c == " ":
                tiles.append(VALUE["none_tile"])
            elif c == "-":
                tiles.append(VALUE["pass_through_tile"])
            else:
                tiles.append(VALUE["light_tile" if (i + j) % 2 == 0 else "dark_tile"])
            if c in " -":
                items.append(0)
            elif c in legend:
                items.append(VALUE[legend[c]])
            else:
                raise ValueError(f"level {design['level']}: unknown board code {c!r} at row {i}, column {j}")
            w = waffles[i][j]
            waffle_data.append(VALUE[f"waffle_{w}"] if w in "123" else 0)
            cage_data.append(VALUE["cage_1"] if cages[i][j] == "c" else 0)
            if (w in "123" or cages[i][j] == "c") and c in " -":
                raise ValueError(f"level {design['level']}: waffle or cage on a cell without a tile at {i},{j}")

    have = counts(board, waffles, cages)
    targets = []
    for t in design["targets"]:
        kind, amount, extra = (list(t) + [None, None])[:3]
        if amount is None:
            amount = have[kind]
        targets.append((kind, amount, extra))
    if not 1 <= len(targets) <= 4:
        raise ValueError(f"level {design['level']}: one to four targets")

    colours = design["colours"]
    check_design(design, board, colours, targets)

    props = {}
    props["cookies"] = ",".join("1" if c in colours else "0" for c in COLOURS)
    props["cookies_weight"] = ",".join("1" for _ in COLOURS)
    props["moves"] = design["moves"]
    for k in range(4):
        if k < len(targets):
            kind, amount, extra = targets[k]
            value = f"{TARGET_TYPES[kind]},{amount}"
            if kind == "cookie":
                value += f",{COLOURS.index(extra) + 1}"
            elif kind == "collectible":
                value += f",{extra or 1}"
            props[f"target_{k + 1}"] = value
        else:
            props[f"target_{k + 1}"] = ""
    s1, s2, s3 = design["stars"]
    props["score_1_star"], props["score_2_star"], props["score_3_star"] = s1, s2, s3
    props["cake"] = design.get("cake", (design["level"] - 1) % 12 + 1)
    props["target_text"] = target_text(targets)
    if "gingerbread" in design:
        g = design["gingerbread"]
        props["gingerbread"] = props["cookies"]
        props["gingerbread_weight"] = props["cookies_weight"]
        props["gingerbread_max_on_board"] = g["max"]
        props["gingerbread_generate_marker"] = ",".join(str(c) for c in g["columns"])
    if "collect" in design:
        c = design["collect"]
        if c.get("exits"):
            props["collectible_collect_marker"] = ",".join(str(x) for x in c["exits"])
        if c.get("exit_cells"):
            props["collectible_collect_node_marker"] = ",".join(str(x) for x in c["exit_cells"])
        enter = c.get("enter", c.get("exits"))  # collectibles fall straight: they enter above an exit
        if enter:
            props["collectible_generate_marker"] = ",".join(str(x) for x in enter)
        props["collectible_max_on_board"] = c.get("max", 2)
    if "marshmallow_margin" in design:
        props["marshmallow_more_than_target"] = design["marshmallow_margin"]

    int_props = {"moves", "score_1_star", "score_2_star", "score_3_star", "cake",
                 "gingerbread_max_on_board", "collectible_max_on_board", "marshmallow_more_than_target"}
    properties = [{"name": name, "type": "int" if name in int_props else "string",
                   "value": props[name] if name in int_props else str(props[name])}
                  for name in sorted(props)]
    tileset = {
        "columns": 0, "firstgid": 1,
        "grid": {"height": 1, "orientation": "orthogonal", "width": 1},
        "margin": 0, "name": "pieces", "spacing": 0, "tilecount": len(TILE_NAMES), "tileheight": 96,
        "tiles": [{"id": n, "image": f"../pieces/{name}.png", "imageheight": 96, "imagewidth": 96}
                  for n, name in enumerate(TILE_NAMES)],
        "tilewidth": 96,
    }
    return {
        "compressionlevel": -1, "height": height, "infinite": False,
        "layers": [layer(1, "tile_layer", width, height, tiles),
                   layer(2, "waffle_layer", width, height, waffle_data),
                   layer(3, "item_layer", width, height, items),
                   layer(4, "cage_layer", width, height, cage_data)],
        "nextlayerid": 5, "nextobjectid": 1, "orientation": "orthogonal", "properties": properties,
        "renderorder": "right-down", "tiledversion": "1.10.1", "tileheight": 96,
        "tilesets": [tileset], "tilewidth": 96, "type": "map", "version": "1.10", "width": width,
    }


def write_map(design, path):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(build_map(design), f, ensure_ascii=False, indent=1)
        f.write("\n")
