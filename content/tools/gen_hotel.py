#!/usr/bin/env python3
"""Writes content/scenes/hotel.json and the hotel's templates.

Every group object sits at the origin unrotated, so the positions written here
are world positions. Rooms are instances of a room template placed at their
centre (suites: see SUITE_CENTRE)."""

import json
import math
import sys
from pathlib import Path

CONTENT = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[1]

WALL_T = 0.25      # room, hall and service walls (inset in their cells)
WALL_H = 1.1
FACADE_T = 0.3
FACADE_H = 1.3
DOOR = 2.4         # door gap width
FLOOR_TOP = 0.02

# Economy (see content/README.md).
PRICES = {
    "ROOM_1": 10, "ROOM_2": 60, "ROOM_3": 100, "ROOM_4": 140,
    "ROOM_5": 200, "ROOM_6": 250, "ROOM_7": 300, "ROOM_8": 350,
    "ROOM_9": 450, "ROOM_10": 550, "ROOM_11": 650, "ROOM_12": 800, "ROOM_13": 1000,
}
KITCHEN_PRICE = 120
RESTROOM_PRICE = 180
HOST_PRICE, WAITER_PRICE, CLEANER_PRICE = 300, 400, 500
HALL_PRICE = 40
INGOTS = 50

AVATAR_START = (1.5, 0, 0.5)
# The avatar walks 25 degrees clockwise of the stick's heading, so the camera
# looks along yaw 25: pushing the stick up walks the avatar up the screen.
CAMERA_YAW = 25
CAMERA_BACK, CAMERA_HEIGHT = 12, 15
CAMERA_OFFSET = (-CAMERA_BACK * math.sin(math.radians(CAMERA_YAW)), CAMERA_HEIGHT,
                 -CAMERA_BACK * math.cos(math.radians(CAMERA_YAW)))
CAMERA_PITCH = 47
CAMERA_FOV = 48

# The trash set of a room goes to a fixed local point of its LivingRoom object,
# (3.78, 4.81, -3.53), or (-4.12, 4.81, -7.67) turned 90 degrees for the objects
# named Room_22 and Room_23. A set whose pieces centre on (-3.78, -4.81, 3.53)
# from its root lands on the origin of an (unrotated) ordinary room, and in the
# suites at this offset from their origin: their centre is put there.
SUITE_CENTRE = (-0.59, 0.0, -3.89)


# ---------------------------------------------------------------- helpers

def r(v):
    """Rounds for tidy JSON."""
    if isinstance(v, (list, tuple)):
        return [r(x) for x in v]
    if isinstance(v, float):
        v = round(v, 3)
        if v == int(v):
            return int(v)
        return v
    return v


def node(name, position=None, components=None, children=None, rotation=None, scale=None, active=None,
         template=None, overrides=None):
    n = {}
    if template:
        n["template"] = template
    n["name"] = name
    if active is not None:
        n["active"] = active
    if position is not None and tuple(position) != (0, 0, 0):
        n["position"] = r(list(position))
    if rotation is not None and tuple(rotation) != (0, 0, 0):
        n["rotation"] = r(list(rotation))
    if scale is not None:
        n["scale"] = r(list(scale))
    if overrides:
        n["overrides"] = overrides
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = {k: r(v) for k, v in fields.items()}
    return c


def hex_color(text):
    t = text.lstrip("#")
    vals = [int(t[i:i + 2], 16) / 255 for i in range(0, len(t), 2)]
    if len(vals) == 3:
        vals.append(1.0)
    return [round(v, 3) for v in vals]


def mesh(primitive=None, model=None, material=None, color=None, offset=None, size=None, rotation=None):
    f = {}
    if model:
        f["model"] = model
    elif primitive and primitive != "Box":
        f["primitive"] = primitive
    if material:
        f["material"] = material
    if color:
        f["color"] = hex_color(color) if isinstance(color, str) else color
    if offset:
        f["offset"] = offset
    if rotation:
        f["rotation"] = rotation
    if size:
        f["size"] = size
    return comp("MeshRenderer", **f)


def label(text, offset=(0, 2, 0), icon=None, font=26, text_color=None, background=None):
    f = {"offset": list(offset), "text": text}
    if icon:
        f["icon"] = icon
    if font != 26:
        f["fontSize"] = font
    if text_color:
        f["textColor"] = text_color
    if background:
        f["background"] = background
    return comp("WorldLabel", **f)


def box_floor(name, x0, x1, z0, z1, material, top=FLOOR_TOP):
    h = 0.02
    return node(name, ((x0 + x1) / 2, top - h / 2, (z0 + z1) / 2),
                [mesh(material=material, size=[x1 - x0, h, z1 - z0])])


def wall(name, a, b, material="WallLocked", t=WALL_T, h=WALL_H, template="templates/Wall.json"):
    """A wall from point a to point b (x, z), axis-aligned; solid and cut from the walkable mesh."""
    (x0, z0), (x1, z1) = a, b
    if abs(z0 - z1) < 1e-6:
        pos, scl = ((x0 + x1) / 2, h / 2, z0), [abs(x1 - x0), h, t]
    else:
        pos, scl = (x0, h / 2, (z0 + z1) / 2), [t, h, abs(z1 - z0)]
    overrides = None
    if material != "WallLocked":
        overrides = [{"component": "MeshRenderer", "fields": {"material": material}}]
    return node(name, pos, template=template, scale=scl, overrides=overrides)


def segments(lo, hi, gaps):
    """The pieces of [lo, hi] left between the gaps (centre, width)."""
    out, cur = [], lo
    for c, w in sorted(gaps):
        if c - w / 2 > cur + 1e-6:
            out.append((cur, c - w / 2))
        cur = c + w / 2
    if hi > cur + 1e-6:
        out.append((cur, hi))
    return out


def cell_walls(prefix, x0, x1, z0, z1, doors, material="WallLocked", t=WALL_T, h=WALL_H):
    """Walls inset in the cell [x0,x1]x[z0,z1]; doors: {side: [(centre, width)]} with side N/S/E/W
    and centre along the wall (x for N/S, z for E/W). Returns (wall nodes, names, thresholds)."""
    walls, names, sills = [], [], []
    i = t / 2
    sides = {
        "N": ((x0, x1), z1 - i, True), "S": ((x0, x1), z0 + i, True),
        "W": ((z0 + t, z1 - t), x0 + i, False), "E": ((z0 + t, z1 - t), x1 - i, False),
    }
    for side in "NSWE":
        (lo, hi), at, along_x = sides[side]
        gaps = doors.get(side, [])
        pieces = segments(lo, hi, gaps)
        for k, (a, b) in enumerate(pieces):
            name = f"{prefix}{side}" + (str(k) if len(pieces) > 1 else "")
            if along_x:
                walls.append(wall(name, (a, at), (b, at), material, t, h))
            else:
                walls.append(wall(name, (at, a), (at, b), material, t, h))
            names.append(name)
        for k, (c, w) in enumerate(gaps):
            if along_x:
                sills.append(box_floor(f"Sill{side}{k}", c - w / 2, c + w / 2, at - i, at + i, None))
            else:
                sills.append(box_floor(f"Sill{side}{k}", at - i, at + i, c - w / 2, c + w / 2, None))
    return walls, names, sills


def set_material(nodes, material):
    for n in nodes:
        n["components"][0]["fields"]["material"] = material
    return nodes


def localize(parent):
    """Makes the children of `parent`, written in world positions, local to it."""
    px, py, pz = parent.get("position", [0, 0, 0])
    for c in parent.get("children", []):
        x, y, z = c.get("position", [0, 0, 0])
        c["position"] = r([x - px, y - py, z - pz])
        if c["position"] == [0, 0, 0]:
            del c["position"]
    return parent


def trigger_box(size, center=None):
    f = {"isTrigger": True, "size": size}
    if center:
        f["center"] = center
    return comp("BoxCollider", **f)


def solid(size, center=None):
    f = {"size": size}
    if center:
        f["center"] = center
    return [comp("BoxCollider", **f), comp("NavMeshObstacle", **f)]


# ---------------------------------------------------------------- templates

def write_json(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(dumps(data) + "\n")


def dumps(data, indent=0):
    """JSON with one object per line where it fits, children indented."""
    pad = "  " * indent
    if isinstance(data, dict) and ("components" in data or "children" in data or "objects" in data):
        head = {k: v for k, v in data.items() if k not in ("components", "children", "objects", "overrides")}
        parts = [json.dumps(head)[1:-1]]
        text = "{" + parts[0]
        for key in ("overrides", "components"):
            if key in data:
                items = data[key]
                inner = ",\n".join(pad + "  " + json.dumps(c) for c in items)
                text += f', "{key}": [\n{inner}\n{pad}]'
        for key in ("children", "objects"):
            if key in data:
                inner = ",\n".join(pad + "  " + dumps(c, indent + 1) for c in data[key])
                text += f', "{key}": [\n{inner}\n{pad}]'
        return text + "}"
    return json.dumps(data)


def wall_template():
    return node("Wall", components=[
        mesh(material="WallLocked"),
        comp("BoxCollider", size=[1, 1, 1]),
        comp("NavMeshObstacle", size=[1, 1, 1]),
    ])


def effect_template(name, preset, scale=1.0, count=0):
    f = {"preset": preset, "playOnAwake": True}
    if scale != 1.0:
        f["scale"] = scale
    if count:
        f["count"] = count
    return node(name, components=[comp("ParticleEmitter", **f)])


def room_layout(depth, width):
    """Furniture and activity points of a room whose door is on its west side (-x):
    (u, v) = (x, z) local, depth along x, width along z. Returns props, points."""
    back = depth / 2 - WALL_T
    side = width / 2 - WALL_T
    props = [
        ("WoodFloor", (0, FLOOR_TOP + 0.005, 0), 0,
         mesh(material="FloorWood", size=[depth - 2 * WALL_T, 0.02, width - 2 * WALL_T])),
        ("Bed", (back - 1.2, 0, side - 1.4), -90, mesh(model="Bed", color="#5b8fd6")),
        ("Nightstand", (back - 0.3, 0, side - 2.75), -90, mesh(model="Nightstand")),
        ("Sofa", (back - 1.9, 0, -side + 0.5), 0, mesh(model="Sofa", color="#d46a4c")),
        ("Rug", (-0.45, FLOOR_TOP + 0.02, -0.6), 0, mesh(color="#e7b85c", size=[2.2, 0.01, 1.6])),
        ("Plant", (-depth / 2 + WALL_T + 0.45, 0, side - 0.45), 0, mesh(model="Plant")),
    ]
    points = [
        ("LayPoint", (back - 1.2, 0.55, side - 1.4), -90, "Lay", "Bed"),
        ("SitPoint", (back - 1.9, 0.1, -side + 0.55), 0, "Sit", "Sofa"),
        ("DancePoint", (-0.45, 0, -0.6), -90, "DanceHipHop", "Music"),
        ("DancePoint2", (-0.7, 0, 1.1), -90, "DanceSilly", "Music"),
    ]
    return props, points


ORIENT = {
    # door side: maps base (u, v) -> (x, z) and the yaw added
    "W": (lambda u, v: (u, v), 0, 1),
    "E": (lambda u, v: (-u, v), 0, -1),
    "S": (lambda u, v: (-v, u), -90, 1),
    "N": (lambda u, v: (v, -u), 90, 1),
}


def room_template(name, door, depth, width, offset=(0, 0, 0)):
    """A guest room: the LivingRoom object at `offset` from the room's centre (0 for ordinary
    rooms), unrotated; door on side `door` (W/E/S/N)."""
    to_xz, yaw_add, mirror = ORIENT[door]
    ox, _, oz = offset

    def place(u, y, v):
        x, z = to_xz(u, v)
        return (x + ox, y, z + oz)

    def yaw(a):
        return a * mirror + yaw_add

    # Cell extents in local x/z.
    if door in "WE":
        sx, sz = depth, width
    else:
        sx, sz = width, depth
    x0, x1, z0, z1 = -sx / 2 + ox, sx / 2 + ox, -sz / 2 + oz, sz / 2 + oz
    door_centre = {"W": oz, "E": oz, "S": ox, "N": ox}[door]
    walls, wall_names, sills = cell_walls("", x0, x1, z0, z1, {door: [(door_centre, DOOR)]})
    for w in walls:
        w["name"] = "Wall" + w["name"]
    wall_names = ["Wall" + n for n in wall_names]

    props, points = room_layout(depth, width)
    prop_nodes = []
    for pname, (u, y, v), a, renderer in props:
        if pname in ("WoodFloor",):
            f = renderer["fields"]
            if door in "SN":
                f["size"] = [f["size"][2], f["size"][1], f["size"][0]]
            prop_nodes.append(node(pname, (ox, y, oz), [renderer]))
            continue
        if pname == "Rug" and door in "SN":
            renderer["fields"]["size"] = [1.6, 0.01, 2.2]
        prop_nodes.append(node(pname, place(u, y, v), [renderer], rotation=(0, yaw(a), 0)))

    activity_nodes = []
    for pname, (u, y, v), a, anim, icon in points:
        activity_nodes.append(node(pname, place(u, y, v), [comp("GuestEntertainment", AnimationName=anim, Icon=icon)],
                                   rotation=(0, yaw(a), 0)))

    root = name
    floor = node("Floor", (ox, FLOOR_TOP / 2, oz), [mesh(material="FloorLocked", size=[sx - 2 * WALL_T, 0.02, sz - 2 * WALL_T])])
    for s in sills:
        s["components"][0]["fields"]["material"] = "FloorLocked"
    lock = node("Lock", (ox, 1.3, oz), [
        mesh(model="Padlock"),
        label("0", offset=(0, 0.85, 0), icon="Coin", font=30, background=[0.1, 0.35, 0.18, 0.8]),
    ], children=[
        node("Pad", (0, -1.3 + 0.004, 0), [mesh(model="BuyPad")]),
    ])
    out_u = -depth / 2 + WALL_T + 0.9
    children = [
        floor,
        node("Walls", children=walls + sills),
        node("Props", active=False, children=prop_nodes),
        node("BuyArea", (ox, 0, oz), children=[node("Lock", (0, 1.3, 0), lock["components"], children=lock["children"])]),
        node("TrashIcon", (ox, 0, oz), [label("Needs cleaning", offset=(0, 2.6, 0), icon="Trash", text_color=[1, 0.95, 0.85, 1],
                                               background=[0.6, 0.2, 0.1, 0.85])], active=False),
        *activity_nodes,
        node("OutPoint", place(out_u, 0, 0)),
    ]
    livingroom = comp(
        "LivingRoom",
        _id="ROOM_0",
        _price=0,
        _trashIcon=f"{root}/TrashIcon",
        _roomProps=f"{root}/Props",
        _walls=[f"{root}/Walls/{n}" for n in wall_names],
        _lock=f"{root}/BuyArea/Lock",
        _guestEntertainments=[{"path": f"{root}/{p[0]}", "component": "GuestEntertainment"} for p in points],
        _outPoint=f"{root}/OutPoint",
        _guestStayRotation=[0, yaw(-90), 0],
    )
    collider = trigger_box([4, 1, 4], center=[ox, 0, oz] if (ox or oz) else None)
    return node(root, components=[collider, livingroom], children=children)


def room_instance(obj_name, template, room_id, position):
    price = PRICES[room_id]
    return node(obj_name, position, template=template, overrides=[
        {"component": "LivingRoom", "fields": {"_id": room_id, "_price": price}},
        {"path": "BuyArea/Lock", "component": "WorldLabel", "fields": {"text": str(price)}},
    ])


# ---------------------------------------------------------------- the hotel

HALL = (-10, 10, -4, 10)            # x0, x1, z0, z1
ENTRANCE = (-4.5, 4.0)              # centre x, width
EXIT = (4.5, 4.0)
HALL_NORTH_GAP = (0, 5.0)
ROOM_DEPTH, ROOM_WIDTH = 6, 7
QUEUE_X = -4.5


def hall():
    x0, x1, z0, z1 = HALL
    doors = {
        "S": [ENTRANCE, EXIT],
        "N": [HALL_NORTH_GAP],
        "W": [(6.5, DOOR), (-0.5, DOOR)],
        "E": [(6.5, DOOR), (-0.5, DOOR)],
    }
    walls, names, sills = cell_walls("Wall", x0, x1, z0, z1, doors)
    for s in sills:
        s["components"][0]["fields"]["material"] = "FloorHall"

    store_walls = [
        wall("StoreWallW", (4.125, 7.2), (4.125, 9.75)),
        wall("StoreWallE", (6.875, 7.2), (6.875, 9.75)),
    ]
    wall_paths = [f"Hotel/Hall/Walls/{n}" for n in names] + [f"Hotel/Hall/Storeroom/{w['name']}" for w in store_walls]

    reception = node("Reception", (QUEUE_X, 0, 6.6), [
        mesh(model="ReceptionDesk"),
        *solid([5.2, 1.2, 1.1], center=[0, 0.6, 0]),
    ], rotation=(0, 180, 0), children=[
        node("Sign", (0, 0, 0), [label("RECEPTION", offset=(0, 2.3, 0), font=17, text_color=[1, 0.93, 0.7, 1],
                                       background=[0.35, 0.12, 0.1, 0.75])]),
    ])
    storeroom = localize(node("Storeroom", (5.5, 0, 8.4), children=[
        box_floor("Floor", 4.25, 6.75, 7.2, 9.75, "FloorStore", top=FLOOR_TOP + 0.005),
        *store_walls,
        node("Shelf", (5.5, 0, 9.45), [mesh(model="StoreShelf")], rotation=(0, 180, 0)),
        node("Stand", (5.5, 0, 8.2), [mesh(model="VacuumStand")]),
        node("VacuumCleaner", (5.5, 0.1, 8.25), [mesh(model="VacuumCleaner")], active=False),
        node("Sign", (5.5, 0, 8.4), [label("STOREROOM", offset=(0, 2.2, 0), font=15, text_color=[0.9, 0.95, 1, 1])]),
    ]))
    buy_point = node("HallBuyPoint", (5.0, 0, 3.4), [
        trigger_box([3, 1, 3]),
        comp("HallRoomComponent",
             _walls=wall_paths,
             _confettiVFX={"template": "templates/Confetti.json"},
             _activeMaterial="WallHall",
             _cleanerObject="Hotel/Hall/Storeroom/VacuumCleaner",
             _price=HALL_PRICE,
             _tweenPoint="Hotel/Hall/HallBuyPoint/TweenPoint"),
    ], children=[
        node("Pad", (0, 0.006, 0), [mesh(model="BuyPad")]),
        node("TweenPoint", (0, 1.3, 0), [
            mesh(model="Padlock"),
            label(str(HALL_PRICE), offset=(0, 0.85, 0), icon="Coin", font=30, background=[0.1, 0.35, 0.18, 0.8]),
        ]),
    ])
    decor = node("Decor", children=[
        node("Runner", (QUEUE_X, FLOOR_TOP + 0.005, 0.9), [mesh(material="CarpetRed", size=[2.2, 0.01, 9.3])]),
        node("KeyShelf", (QUEUE_X, 0, 9.55), [mesh(model="KeyShelf")], rotation=(0, 180, 0)),
        node("PlantW", (-9.2, 0, 9.1), [mesh(model="Plant")]),
        node("PlantE", (9.2, 0, 9.1), [mesh(model="Plant")]),
        node("PlantSW", (-9.2, 0, -3.1), [mesh(model="Plant")]),
        node("PlantSE", (9.2, 0, -3.1), [mesh(model="Plant")]),
        node("MatIn", (ENTRANCE[0], FLOOR_TOP + 0.005, -3.1), [mesh(material="WoodDark", size=[3.4, 0.01, 1.2])]),
        node("MatOut", (EXIT[0], FLOOR_TOP + 0.005, -3.1), [mesh(material="WoodDark", size=[3.4, 0.01, 1.2])]),
        node("BenchS", (0, 0, -3.3), [mesh(model="Bench")]),
        node("ExitSign", (EXIT[0], 0, -3.9), [label("EXIT", offset=(0, 1.9, 0), font=18, text_color=[1, 1, 1, 1],
                                                      background=[0.1, 0.55, 0.25, 0.85])]),
    ])
    return node("Hall", children=[
        box_floor("Floor", x0 + WALL_T, x1 - WALL_T, z0 + WALL_T, z1 - WALL_T, "FloorHall"),
        node("Walls", children=walls + sills),
        reception,
        node("QueueHead", (QUEUE_X, 0, 5.0)),
        node("SpawnPoint", AVATAR_START),
        storeroom,
        buy_point,
        decor,
    ]), wall_paths


def wings():
    east = node("EastWing", children=[
        room_instance("Room_1", "templates/RoomDoorWest.json", "ROOM_1", (13, 0, 6.5)),
        room_instance("Room_2", "templates/RoomDoorWest.json", "ROOM_2", (13, 0, -0.5)),
    ])
    west = node("WestWing", children=[
        room_instance("Room_3", "templates/RoomDoorEast.json", "ROOM_3", (-13, 0, 6.5)),
        room_instance("Room_4", "templates/RoomDoorEast.json", "ROOM_4", (-13, 0, -0.5)),
    ])
    return east, west


def covered(name, pos, yaw=0, scale=(1, 1, 1)):
    return node(name, pos, [mesh(model="DustSheet", size=list(scale))], rotation=(0, yaw, 0))


def service_area(name, x0, x1, z0, z1, door_side, door_z, locked_floor, owned_floor, price, title, equipment,
                 covers, buy_at):
    walls, names, sills = cell_walls("Wall", x0, x1, z0, z1, {door_side: [(door_z, DOOR)]})
    for s in sills:
        s["components"][0]["fields"]["material"] = "FloorLocked"
    inner = (x0 + WALL_T, x1 - WALL_T, z0 + WALL_T, z1 - WALL_T)
    bx, bz = buy_at
    return node(name, children=[
        box_floor("Floor", *inner, locked_floor),
        node("Walls", children=walls + sills),
        node("Equipment", active=False, children=[box_floor("TileFloor", *inner, owned_floor, top=FLOOR_TOP + 0.005)]
             + equipment),
        node("Covers", children=covers),
        node("BuyZone", (bx, 0, bz), [trigger_box([3, 1, 3])], children=[
            node("Pad", (0, 0.006, 0), [mesh(model="BuyPad")]),
            node("Lock", (0, 1.3, 0), [
                mesh(model="Padlock"),
                label(str(price), offset=(0, 0.85, 0), icon="Coin", font=30, background=[0.1, 0.35, 0.18, 0.8]),
            ]),
        ]),
        node("Sign", ((x0 + x1) / 2, 0, (z0 + z1) / 2 + 1.5),
             [label(title, offset=(0, 1.6, 0), font=18, text_color=[1, 1, 1, 1], background=[0.15, 0.15, 0.2, 0.7])]),
    ])


def service_wing():
    kitchen_equipment = [
        node("CounterWest", (-12.5, 0, 17.2), [mesh(model="KitchenCounter"), *solid([3.0, 1, 0.8], [0, 0.5, 0])],
             rotation=(0, 180, 0)),
        node("CounterEast", (-9.2, 0, 17.2), [mesh(model="KitchenCounter"), *solid([3.0, 1, 0.8], [0, 0.5, 0])],
             rotation=(0, 180, 0)),
        node("Fridge", (-15.1, 0, 17.1), [mesh(model="Fridge"), *solid([0.9, 1, 0.8], [0, 0.5, 0])], rotation=(0, 180, 0)),
        node("PassCounter", (-6.5, 0, 15.8), [mesh(model="PassCounter"), *solid([1.4, 1, 0.7], [0, 0.5, 0])]),
        node("CookingPoint", (-6.5, 1.1, 15.8)),
        node("GuestsPoint", (-8.0, 0, 12.0)),
    ]
    kitchen_covers = [
        covered("SheetCounter", (-11, 0, 17.1), 0, (2.2, 1, 1)),
        covered("SheetStove", (-7.5, 0, 16.9)),
        covered("SheetTable", (-11.5, 0, 13.2), 30),
    ]
    kitchen = service_area("Kitchen", -16, -3, 10, 18, "E", 14.0, "FloorLocked", "FloorKitchenTile", KITCHEN_PRICE,
                           "KITCHEN", kitchen_equipment, kitchen_covers, (-5.0, 14.0))

    stalls = []
    for k, x in enumerate((8.5, 10.5, 12.5, 14.5)):
        stalls.append(node(f"Stall{k}", (x, 0, 16.8), [mesh(model="Stall")]))
        stalls.append(node(f"Toilet{k}", (x, 0, 17.15), [mesh(model="Toilet")], rotation=(0, 180, 0)))
        stalls.append(node(f"Seat{k}", (x, 0, 16.9), rotation=(0, 180, 0)))
    for k, x in enumerate((9.0, 11.0, 13.0)):
        stalls.append(node(f"Sink{k}", (x, 0, 10.45), [mesh(model="Sink")]))
    restroom_covers = [
        covered("SheetStalls", (11.5, 0, 16.9), 0, (3.6, 1.2, 1.1)),
        covered("SheetSinks", (11, 0, 10.9), 0, (2.2, 0.8, 0.6)),
    ]
    restroom = service_area("Restroom", 3, 16, 10, 18, "W", 14.0, "FloorLocked", "FloorRestroomTile", RESTROOM_PRICE,
                            "RESTROOM", stalls, restroom_covers, (5.0, 14.0))

    corridor = node("Corridor", children=[
        box_floor("Floor", -3, 3, 10, 18, "FloorCorridor"),
        node("PlantW", (-2.5, 0, 10.7), [mesh(model="Plant")]),
    ])
    return node("ServiceWing", children=[corridor, kitchen, restroom])


def worker(name, title, price, pos, yaw=0):
    return node(name, pos, [
        comp("CircleCollider", isTrigger=True, radius=0.9),
    ], rotation=(0, yaw, 0), children=[
        node("BuyPoint", children=[
            node("Pad", (0, 0.004, 0), [mesh(model="WorkerPad")]),
            node("Ghost", (0, 0.03, 0), [mesh(model="StaffGhost", color="#ffd36bb3")]),
        ]),
        node("PricePoint", (0, 1.0, 0)),
        node("PriceText", (0, 0, 0), [label(str(price), offset=(0, 2.5, 0), icon="Coin", font=24,
                                            background=[0.45, 0.3, 0.05, 0.8])]),
        node("Title", (0, 0, 0), [label(title, offset=(0, 0.25, -1.15), font=14, text_color=[1, 0.95, 0.8, 1],
                                        background=[0, 0, 0, 0.55])]),
    ])


def workers():
    return node("Workers", children=[
        worker("Host", "HIRE HOST", HOST_PRICE, (-8.45, 0, 8.8)),
        worker("Waiter", "HIRE WAITER", WAITER_PRICE, (-1.9, 0, 16.9)),
        worker("Cleaner", "HIRE CLEANER", CLEANER_PRICE, (8.45, 0, 8.8)),
    ])


def money_pile():
    # A stepped heap: layers from the bottom, each a grid of ingots; picked up from the top.
    layers = [(4, 4), (4, 3), (3, 3), (3, 2), (2, 2), (2, 1), (1, 1)]
    ingots_pos = []
    y = 0.0
    for nx, nz in layers:
        for iz in range(nz):
            for ix in range(nx):
                ingots_pos.append(((ix - (nx - 1) / 2) * 0.36, y, (iz - (nz - 1) / 2) * 0.22))
        y += 0.125
    assert len(ingots_pos) == INGOTS, len(ingots_pos)
    ingots_pos.reverse()  # top first
    pile_at = (-0.5, 0.0, 3.6)
    children = []
    for k, (x, yy, z) in enumerate(ingots_pos):
        children.append(node(f"Ingot_{k}", (pile_at[0] + x, yy + FLOOR_TOP, pile_at[2] + z),
                             [mesh(model="GoldIngot", size=[1.15, 1.15, 1.15])]))
    return node("MoneyPile", pile_at, [
        trigger_box([2.4, 1, 2.4]),
        comp("MoneyStackComponent", _moneyPacks=[f"MoneyPile/Ingot_{k}" for k in range(INGOTS)]),
    ], children=children)


def money_pile_local(pile):
    # Ingot positions were world positions; make them local to the pile.
    px, _, pz = pile["position"][0], 0, pile["position"][2]
    for c in pile["children"]:
        p = c["position"]
        c["position"] = r([p[0] - px, p[1], p[2] - pz])
    return pile


def gate(name, barrier_at, barrier_len, sign_at, sign_text, props=()):
    """A barrier across a corridor with the condition that opens what lies behind it."""
    return node(name, children=gate_pieces(barrier_at, barrier_len, sign_at, sign_text) + list(props))


def closed_plot(name, slabs, barrier_at, barrier_len, sign_at, sign_text, props):
    children = []
    for k, (x0, x1, z0, z1) in enumerate(slabs):
        children.append(box_floor(f"Slab{k}", x0, x1, z0, z1, "Concrete", top=0.012))
    if barrier_at:
        children.extend(gate_pieces(barrier_at, barrier_len, sign_at, sign_text))
    children.extend(props)
    return node(name, children=children)


def gate_pieces(barrier_at, barrier_len, sign_at, sign_text):
    children = []
    bx, bz = barrier_at
    n = int(round(barrier_len / 2))
    for k in range(n):
        x = bx - barrier_len / 2 + 1 + 2 * k
        children.append(node(f"Barrier{k}", (x, 0, bz), [mesh(model="Barrier")]))
    children.append(node("Fence", (bx, 0.6, bz), solid([barrier_len, 1.2, 0.3])))
    children.append(node("Sign", sign_at, [label(sign_text, offset=(0, 1.7, 0), font=24, icon=None,
                                                 text_color=[1, 0.92, 0.55, 1], background=[0.12, 0.12, 0.14, 0.85])]))
    return children


def part0():
    rooms = [
        ("Room_5", "templates/RoomDoorEast.json", "ROOM_5", (-6, 0, 21.5)),
        ("Room_6", "templates/RoomDoorEast.json", "ROOM_6", (-6, 0, 28.5)),
        ("Room_7", "templates/RoomDoorWest.json", "ROOM_7", (6, 0, 21.5)),
        ("Room_8", "templates/RoomDoorWest.json", "ROOM_8", (6, 0, 28.5)),
    ]
    content = node("Content", active=False, children=[
        box_floor("CorridorFloor", -3, 3, 18, 32, "FloorCorridor"),
        node("PlantA", (-2.5, 0, 25), [mesh(model="Plant")]),
        node("PlantB", (2.5, 0, 25), [mesh(model="Plant")]),
        *[room_instance(*x) for x in rooms],
        # Shown with this part, hidden when part 1 opens (it is in part 1's ObjectsToHide).
        gate("Part1Gate", (0, 31.6), 6, (0, 0, 30.2), "Opens when you own 8 rooms", [
            node("Cone0", (-2.4, 0, 30.9), [mesh(model="TrafficCone")]),
            node("Cone1", (2.4, 0, 31.0), [mesh(model="TrafficCone")]),
        ]),
    ])
    closed = closed_plot("Closed", [(-9, 9, 18, 32)], (0, 18.4), 6, (0, 0, 20.5), "Opens when you own 4 rooms", [
        node("Cone0", (-2.2, 0, 19.4), [mesh(model="TrafficCone")]),
        node("Cone1", (2.3, 0, 19.2), [mesh(model="TrafficCone")]),
        node("Crate0", (-5.5, 0, 22.5), [mesh(model="Crate")], rotation=(0, 20, 0)),
        node("Crate1", (-4.8, 0, 23.4), [mesh(model="Crate")], rotation=(0, -10, 0)),
        node("Crate2", (5.0, 0, 27.0), [mesh(model="Crate")], rotation=(0, 35, 0)),
    ])
    vfx = node("VFX", children=[node("Point0", (0, 2, 21)), node("Point1", (-6, 2, 25)), node("Point2", (6, 2, 25))])
    part = node("Part0", components=[comp(
        "PartToUnlock",
        LivingRooms=[{"path": f"Hotel/Parts/Part0/Content/{x[0]}", "component": "LivingRoom"} for x in rooms],
        ObjectToActivate="Hotel/Parts/Part0/Content",
        ObjectsToHide=["Hotel/Parts/Part0/Closed"],
        VFXPoints=[f"Hotel/Parts/Part0/VFX/Point{k}" for k in range(3)],
    )], children=[content, closed, vfx])
    return part


def part1():
    rooms = [
        ("Room_9", "templates/RoomDoorSouth.json", "ROOM_9", (-6, 0, 39.5)),
        ("Room_10", "templates/RoomDoorSouth.json", "ROOM_10", (0, 0, 39.5)),
        ("Room_11", "templates/RoomDoorSouth.json", "ROOM_11", (6, 0, 39.5)),
        ("Room_22", "templates/SuiteDoorNorth.json", "ROOM_12", (-12.5 - SUITE_CENTRE[0], 0, 28.5 - SUITE_CENTRE[2])),
        ("Room_23", "templates/SuiteDoorNorth.json", "ROOM_13", (12.5 - SUITE_CENTRE[0], 0, 28.5 - SUITE_CENTRE[2])),
    ]
    content = node("Content", active=False, children=[
        box_floor("CorridorFloor", -16, 16, 32, 36, "FloorCorridor"),
        wall("WallNW", (-16, 36.125), (-9, 36.125), "WallCorridor"),
        wall("WallNE", (9, 36.125), (16, 36.125), "WallCorridor"),
        node("GardenNW", children=[
            box_floor("Lawn", -16, -9, 36.25, 43, "Grass", top=0.012),
            node("Tree", (-12.5, 0, 39.8), [mesh(model="Tree")]),
            node("Bench", (-12.5, 0, 37.3), [mesh(model="Bench")]),
        ]),
        node("GardenNE", children=[
            box_floor("Lawn", 9, 16, 36.25, 43, "Grass", top=0.012),
            node("Tree", (12.5, 0, 39.8), [mesh(model="Tree")]),
            node("Bench", (12.5, 0, 37.3), [mesh(model="Bench")]),
        ]),
        node("PlantA", (-8.5, 0, 34), [mesh(model="Plant")]),
        node("PlantB", (8.5, 0, 34), [mesh(model="Plant")]),
        *[room_instance(*x) for x in rooms],
    ])
    closed = closed_plot("Closed", [(-16, 16, 32, 43), (-16, -9, 25, 32), (9, 16, 25, 32)], None, 0,
                         None, None, [
        node("Cone0", (-3.5, 0, 33.2), [mesh(model="TrafficCone")]),
        node("Cone1", (3.4, 0, 33.0), [mesh(model="TrafficCone")]),
        node("Crate0", (-10, 0, 38), [mesh(model="Crate")], rotation=(0, 15, 0)),
        node("Crate1", (11, 0, 29), [mesh(model="Crate")], rotation=(0, -25, 0)),
        node("Crate2", (7, 0, 40), [mesh(model="Crate")], rotation=(0, 40, 0)),
    ])
    vfx = node("VFX", children=[node("Point0", (0, 2, 34)), node("Point1", (-12, 2, 34)), node("Point2", (12, 2, 34))])
    return node("Part1", components=[comp(
        "PartToUnlock",
        LivingRooms=[{"path": f"Hotel/Parts/Part1/Content/{x[0]}", "component": "LivingRoom"} for x in rooms],
        ObjectToActivate="Hotel/Parts/Part1/Content",
        ObjectsToHide=["Hotel/Parts/Part1/Closed", "Hotel/Parts/Part0/Content/Part1Gate"],
        VFXPoints=[f"Hotel/Parts/Part1/VFX/Point{k}" for k in range(3)],
    )], children=[content, closed, vfx])


FOOTPRINT = (-16, 16, -4, 43)


def facade():
    x0, x1, z0, z1 = FOOTPRINT
    o = FACADE_T / 2
    out = []

    def fw(name, a, b):
        out.append(wall(name, a, b, "Facade", FACADE_T, FACADE_H))

    fw("West", (x0 - o, z0 - FACADE_T), (x0 - o, z1 + FACADE_T))
    fw("East", (x1 + o, z0 - FACADE_T), (x1 + o, z1 + FACADE_T))
    fw("North", (x0, z1 + o), (x1, z1 + o))
    for k, (a, b) in enumerate(segments(x0, x1, [ENTRANCE, EXIT])):
        fw(f"South{k}", (a, z0 - o), (b, z0 - o))
    return node("Facade", children=out)


def grounds():
    yard_z0, yard_z1 = -19, FOOTPRINT[2] - FACADE_T
    side = FOOTPRINT[1] + FACADE_T
    ch = [
        node("Ground", (0, -0.1, 12), [mesh(material="Grass", size=[72, 0.2, 96])]),
        node("Walkable", (0, 0, 12), [comp("NavMeshSurface", size=[34, 0.2, 63], center=[0, -0.1, 0])]),
        box_floor("Paving", -7.5, 7.5, yard_z0, yard_z1, "Plaza", top=0.008),
        box_floor("PathIn", ENTRANCE[0] - 1.6, ENTRANCE[0] + 1.6, yard_z0, yard_z1, "Marble", top=0.012),
        box_floor("PathOut", EXIT[0] - 1.6, EXIT[0] + 1.6, -8, yard_z1, "Marble", top=0.012),
        box_floor("Sidewalk", -36, 36, -22.5, yard_z0 - 0.8, "Plaza", top=0.006),
        box_floor("Street", -36, 36, -30, -22.5, "Asphalt", top=0.004),
    ]
    for k, x in enumerate(range(-34, 36, 6)):
        ch.append(box_floor(f"Line{k}", x, x + 3, -26.35, -26.15, "RoadLine", top=0.006))
    # Hedges keep the avatar on the grounds.
    for name, a, b in [("HedgeSouthW", (-side - 0.4, yard_z0 - 0.4), (-7.5, yard_z0 - 0.4)),
                       ("HedgeSouthE", (7.5, yard_z0 - 0.4), (side + 0.4, yard_z0 - 0.4)),
                       ("HedgeWest", (-side - 0.4, yard_z0 - 0.4), (-side - 0.4, yard_z1)),
                       ("HedgeEast", (side + 0.4, yard_z0 - 0.4), (side + 0.4, yard_z1))]:
        ch.append(wall(name, a, b, "Hedge", 0.8, 0.8))
    ch.append(node("Gate", (0, 0.5, yard_z0 - 0.4), solid([15, 1, 0.3])))
    for k, x in enumerate((-7.3, 7.3)):
        ch.append(node(f"GatePost{k}", (x, 0, yard_z0 - 0.4), [mesh(material="Facade", size=[0.5, 1.6, 0.5],
                                                                    offset=[0, 0.8, 0])]))
    for k, x in enumerate((-5.5, -2.0, 2.0, 5.5)):
        ch.append(node(f"Bollard{k}", (x, 0, yard_z0 - 0.4), [mesh(primitive="Cylinder", material="Dark",
                                                                   size=[0.25, 0.7, 0.25], offset=[0, 0.35, 0])]))
    for name, (cx, w), material in [("MatIn", ENTRANCE, "CarpetRed"), ("MatOut", EXIT, "Hedge")]:
        ch.append(box_floor(name, cx - w / 2 + 0.3, cx + w / 2 - 0.3, FOOTPRINT[2] - 2.3, FOOTPRINT[2] - FACADE_T,
                            material, top=0.016))
    for k, (x, z) in enumerate([(-12, -8), (-13.5, -15), (12, -8), (13.5, -15), (-10, -12), (10, -12.5)]):
        ch.append(node(f"Tree{k}", (x, 0, z), [mesh(model="Tree")], rotation=(0, (k * 47) % 360, 0)))
    for k, (x, z) in enumerate([(-18.5, 2), (18.5, 2), (-18.5, 14), (18.5, 14), (-18.5, 26), (18.5, 26),
                                (-18.5, 38), (18.5, 38), (-10, 46), (0, 46.5), (10, 46)]):
        ch.append(node(f"TreeOut{k}", (x, 0, z), [mesh(model="Tree")], rotation=(0, (k * 61) % 360, 0)))
    for k, (x, z) in enumerate([(-9.2, -6.0), (9.2, -6.0)]):
        ch.append(node(f"Bench{k}", (x, 0, z), [mesh(model="Bench")], rotation=(0, 180, 0)))
    for k, (x0, x1) in enumerate([(-15.8, -8.2), (8.2, 15.8)]):
        ch.append(box_floor(f"FlowerBed{k}", x0, x1, -5.6, -4.6, "Terracotta", top=0.05))
        for j in range(5):
            ch.append(node(f"Flowers{k}_{j}", (x0 + 0.8 + j * (x1 - x0 - 1.6) / 4, 0.05, -5.1),
                           [mesh(primitive="Sphere", color=["#e85d75", "#f2c14e", "#f08c3a", "#b86ad1", "#e85d75"][j],
                                 size=[0.7, 0.45, 0.6], offset=[0, 0.2, 0])]))
    ch.append(node("Exit", (EXIT[0], 0, -9.5)))
    ch.append(node("Entrance", (ENTRANCE[0], 0, -9.5)))
    return node("Grounds", children=ch)


def gardens():
    return node("Gardens", children=[
        box_floor("LawnW", -16, -9, 18, 25, "Grass", top=0.012),
        box_floor("LawnE", 9, 16, 18, 25, "Grass", top=0.012),
        node("TreeW", (-12.5, 0, 21.5), [mesh(model="Tree")]),
        node("TreeE", (12.5, 0, 21.5), [mesh(model="Tree")], rotation=(0, 70, 0)),
    ])


def framework(hall_walls):
    cam_pos = r([a + b for a, b in zip(AVATAR_START, CAMERA_OFFSET)])
    return [
        node("UIManager", components=[comp("UIManager")]),
        node("GameUIScreen", template="templates/GameUIScreen.json"),
        node("Bootstrap", components=[comp("GameConfig"), comp("Bootstrap")]),
        node("Installers", components=[
            comp("GameStateInstaller", useArray=True, gameStatesOrder=["Loading", "Game"]),
            comp("PlayerDataInstaller"),
            comp("InjectionsInstaller"),
            comp("CameraInstaller", scaleFOV=True, allCameras=True, targetResolution=[1280, 720]),
        ]),
        node("States", children=[
            node("Loading", components=[comp("GameStateComponent", id="Loading")], children=[
                node("LoadingSystem", components=[comp("LoadingSystem")]),
            ]),
            node("Game", components=[comp("GameStateComponent", id="Game")], children=[
                node("PlayerInputSystem", components=[comp("PlayerInputSystem")]),
                node("PlayerMovementSystem", components=[comp(
                    "PlayerMovementSystem", _speed=6, _spawnPointAfterTutorial="Hotel/Hall/SpawnPoint")]),
                node("PlayerCameraFollowingSystem", components=[comp(
                    "PlayerCameraFollowingSystem", _offsetFromPlayer=r(list(CAMERA_OFFSET)), _speed=5)]),
                node("MoneyStackingSystem", components=[comp(
                    "MoneyStackingSystem",
                    _moneyStack="MoneyPile",
                    _walls=hall_walls,
                    _objectsToRemove=["Hotel/Hall/HallBuyPoint"],
                    _objectsToActivate=["Hotel/Hall/Storeroom/VacuumCleaner"],
                    _activeMaterial="WallHall",
                    _nextGoldIngotPosition=[-0.4, 0, 0],
                    _offsetX=0.4, _offsetY=0.15, _offsetZ=0.25)]),
                node("RoomBuyingSystem", components=[comp(
                    "RoomBuyingSystem", _poofVFX={"template": "templates/Poof.json"}, _activeRoomMaterial="WallRoom")]),
                node("HotelPartsUnlockingSystem", components=[comp(
                    "HotelPartsUnlockingSystem",
                    _partsToUnlock=["Hotel/Parts/Part0", "Hotel/Parts/Part1"],
                    _confetti={"template": "templates/Confetti.json"})]),
            ]),
        ]),
        node("MainCamera", cam_pos, [comp("Camera", fieldOfView=CAMERA_FOV, nearClip=0.5, farClip=200,
                                          backgroundColor=[0.56, 0.77, 0.9, 1])], rotation=(CAMERA_PITCH, CAMERA_YAW, 0)),
        node("Sun", (0, 20, 0), [comp("Light", intensity=0.8, ambientSky=[0.64, 0.68, 0.77, 1],
                                      ambientGround=[0.45, 0.41, 0.38, 1])], rotation=(55, 35, 0)),
        node("Player", AVATAR_START, template="templates/Player.json"),
        node("Wallet", components=[comp("PlayerWalletComponent")]),
    ]


def hotel_scene():
    hall_node, hall_walls = hall()
    east, west = wings()
    pile = money_pile_local(money_pile())
    hotel = node("Hotel", children=[
        grounds(),
        facade(),
        hall_node,
        east,
        west,
        service_wing(),
        workers(),
        gardens(),
        node("Parts", children=[part0(), part1()]),
    ])
    return {"name": "Hotel", "objects": framework(hall_walls) + [pile, hotel]}


def overview_scene(camera_pos, pitch, fov, keys_note=""):
    """The hotel seen from a fixed camera (for checking the layout)."""
    scene = hotel_scene()
    for obj in scene["objects"]:
        if obj["name"] == "MainCamera":
            obj["position"] = list(camera_pos)
            obj["rotation"] = [pitch, float(__import__("os").environ.get("YAW", "0")), 0]
            obj["components"][0]["fields"]["fieldOfView"] = fov
        if obj["name"] == "States":
            for system in obj["children"][1]["children"]:
                if system["name"] == "PlayerCameraFollowingSystem":
                    system["components"][0]["fields"]["_speed"] = 0
    return scene


def main():
    if len(sys.argv) > 2 and sys.argv[2] == "overview":
        x, y, z, pitch, fov = (float(v) for v in sys.argv[3:8])
        write_json(Path(sys.argv[8]), overview_scene((x, y, z), pitch, fov))
        return
    t = CONTENT / "templates"
    write_json(t / "Wall.json", wall_template())
    write_json(t / "Poof.json", effect_template("Poof", "Poof", 1.2))
    write_json(t / "Confetti.json", effect_template("Confetti", "Confetti", 1.3))
    write_json(t / "MoneyBurst.json", effect_template("MoneyBurst", "Money"))
    write_json(t / "RoomDoorWest.json", room_template("Room", "W", ROOM_DEPTH, ROOM_WIDTH))
    write_json(t / "RoomDoorEast.json", room_template("Room", "E", ROOM_DEPTH, ROOM_WIDTH))
    write_json(t / "RoomDoorSouth.json", room_template("Room", "S", ROOM_WIDTH, ROOM_DEPTH))
    write_json(t / "SuiteDoorNorth.json", room_template("Suite", "N", 7, 7, SUITE_CENTRE))
    write_json(CONTENT / "scenes" / "hotel.json", hotel_scene())


if __name__ == "__main__":
    main()
