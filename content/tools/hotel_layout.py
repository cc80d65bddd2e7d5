"""The hall, the wings of rooms around it, the service wing and the ingot pile."""

from hotel_guests import cook_timer, hall_points, kitchen_parts, restroom_component
from hotel_pieces import box_floor, cell_walls, localize, solid, trigger_box, wall
from hotel_plan import (AVATAR_START, DOOR, ENTRANCE, EXIT, FLOOR_TOP, HALL, HALL_NORTH_GAP, QUEUE_X,
                        WALL_T)
from hotel_prices import HALL_PRICE, INGOTS, KITCHEN_PRICE, RESTROOM_PRICE, price_tag
from hotel_rooms import room_instance
from scene_json import comp, label, mesh, node, r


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
    storeroom = localize(node("Storeroom", (5.5, 0, 8.4), [
        trigger_box([2.2, 1, 2.2]),
        comp("StoreroomComponent"),
    ], children=[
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
            *price_tag("Hotel/Hall/HallBuyPoint", "HallRoomComponent"),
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
        *hall_points(),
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


SERVICE_WING = "Hotel/ServiceWing"


def service_walls(name, x0, x1, z0, z1, door_side, door_z):
    """The walls of a service area and their paths."""
    walls, names, sills = cell_walls("Wall", x0, x1, z0, z1, {door_side: [(door_z, DOOR)]})
    return walls, [f"{SERVICE_WING}/{name}/Walls/{n}" for n in names], sills


def service_area(name, x0, x1, z0, z1, door_side, door_z, locked_floor, owned_floor, price, title, equipment,
                 covers, buy_at, zone_components, extra=()):
    walls, _, sills = service_walls(name, x0, x1, z0, z1, door_side, door_z)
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
        node("BuyZone", (bx, 0, bz), [trigger_box([3, 1, 3]), *zone_components], children=[
            node("Pad", (0, 0.006, 0), [mesh(model="BuyPad")]),
            node("Lock", (0, 1.3, 0), [
                mesh(model="Padlock"),
                *price_tag(f"{SERVICE_WING}/{name}/BuyZone", zone_components[0]["type"]),
            ]),
        ]),
        *extra,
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
        cook_timer(f"{SERVICE_WING}/Kitchen", (-6.5, 1.1, 15.8)),
    ]
    kitchen_covers = [
        covered("SheetCounter", (-11, 0, 17.1), 0, (2.2, 1, 1)),
        covered("SheetStove", (-7.5, 0, 16.9)),
        covered("SheetTable", (-11.5, 0, 13.2), 30),
    ]
    _, kitchen_walls, _ = service_walls("Kitchen", -16, -3, 10, 18, "E", 14.0)
    kitchen_zone, kitchen_line = kitchen_parts(f"{SERVICE_WING}/Kitchen", kitchen_walls, KITCHEN_PRICE)
    kitchen = service_area("Kitchen", -16, -3, 10, 18, "E", 14.0, "FloorLocked", "FloorKitchenTile", KITCHEN_PRICE,
                           "KITCHEN", kitchen_equipment, kitchen_covers, (-5.0, 14.0), kitchen_zone, kitchen_line)

    stalls = []
    for k, x in enumerate((8.5, 10.5, 12.5, 14.5)):
        stalls.append(node(f"Stall{k}", (x, 0, 16.8), [mesh(model="Stall")]))
        stalls.append(node(f"Toilet{k}", (x, 0, 17.15), [mesh(model="Toilet")], rotation=(0, 180, 0)))
        stalls.append(node(f"Seat{k}", (x, 0, 16.9), [comp(
            "RestPoint", OutPoint=f"{SERVICE_WING}/Restroom/Equipment/SeatOut{k}")], rotation=(0, 180, 0)))
        stalls.append(node(f"SeatOut{k}", (x, 0, 15.4)))
    for k, x in enumerate((9.0, 11.0, 13.0)):
        stalls.append(node(f"Sink{k}", (x, 0, 10.45), [mesh(model="Sink")]))
    restroom_covers = [
        covered("SheetStalls", (11.5, 0, 16.9), 0, (3.6, 1.2, 1.1)),
        covered("SheetSinks", (11, 0, 10.9), 0, (2.2, 0.8, 0.6)),
    ]
    _, restroom_walls, _ = service_walls("Restroom", 3, 16, 10, 18, "W", 14.0)
    restroom_zone = [restroom_component(f"{SERVICE_WING}/Restroom", restroom_walls, RESTROOM_PRICE, 4)]
    restroom = service_area("Restroom", 3, 16, 10, 18, "W", 14.0, "FloorLocked", "FloorRestroomTile", RESTROOM_PRICE,
                            "RESTROOM", stalls, restroom_covers, (5.0, 14.0), restroom_zone)

    corridor = node("Corridor", children=[
        box_floor("Floor", -3, 3, 10, 18, "FloorCorridor"),
        node("PlantW", (-2.5, 0, 10.7), [mesh(model="Plant")]),
    ])
    return node("ServiceWing", children=[corridor, kitchen, restroom])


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
