"""Guest rooms: the room templates (one per door side) and their placed instances."""

from hotel_pieces import cell_walls, trigger_box
from hotel_plan import DOOR, FLOOR_TOP, WALL_H, WALL_T
from hotel_prices import PRICES, price_tag
from hotel_room_signs import sign_nodes
from scene_json import comp, label, mesh, node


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
        *price_tag(root, "LivingRoom"),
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
                                               background=[0.6, 0.2, 0.1, 0.85], importance="Status")], active=False),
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
    # The state lamp stands on the wall beside the door: a renderer on the room's own object,
    # so the room gains no child.
    jamb = door_centre + DOOR / 2 + 0.45
    lamp_at = {"W": (x0 + WALL_T / 2, jamb - door_centre + oz), "E": (x1 - WALL_T / 2, jamb - door_centre + oz),
               "S": (jamb - door_centre + ox, z0 + WALL_T / 2), "N": (jamb - door_centre + ox, z1 - WALL_T / 2)}[door]
    lamp = mesh(model="DoorLamp", offset=[lamp_at[0], WALL_H, lamp_at[1]])
    children += sign_nodes(place, yaw, lamp_at, depth)
    state_lamp = comp("RoomLamp", _room={"path": root, "component": "LivingRoom"},
                      _lamp={"path": root, "component": "MeshRenderer"},
                      _sign={"path": f"{root}/StateSign", "component": "WorldLabel"},
                      _pattern={"path": f"{root}/StatePattern", "component": "MeshRenderer"})
    return node(root, components=[collider, livingroom, lamp, state_lamp], children=children)


def room_instance(obj_name, template, room_id, position):
    price = PRICES[room_id]
    return node(obj_name, position, template=template, overrides=[
        {"component": "LivingRoom", "fields": {"_id": room_id, "_price": price}},
    ])
