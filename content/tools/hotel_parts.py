"""The two hotel parts that open as rooms are bought: their rooms, the closed
plots shown until then and the barriers naming what opens them."""

from hotel_pieces import box_floor, solid, wall
from hotel_plan import SUITE_CENTRE
from hotel_rooms import room_instance
from scene_json import comp, label, mesh, node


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
