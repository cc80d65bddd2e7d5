"""Around the building: the facade, the front yard with the street, and the gardens."""

from hotel_pieces import box_floor, segments, solid, wall
from hotel_plan import ENTRANCE, EXIT, FACADE_H, FACADE_T, FOOTPRINT
from scene_json import comp, mesh, node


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
    # Leaving guests walk here and are gone.
    ch.append(node("Exit", (EXIT[0], 0, -9.5), [comp("ExitComponent")]))
    ch.append(node("Entrance", (ENTRANCE[0], 0, -9.5)))
    return node("Grounds", children=ch)


def gardens():
    return node("Gardens", children=[
        box_floor("LawnW", -16, -9, 18, 25, "Grass", top=0.012),
        box_floor("LawnE", 9, 16, 18, 25, "Grass", top=0.012),
        node("TreeW", (-12.5, 0, 21.5), [mesh(model="Tree")]),
        node("TreeE", (12.5, 0, 21.5), [mesh(model="Tree")], rotation=(0, 70, 0)),
    ])
