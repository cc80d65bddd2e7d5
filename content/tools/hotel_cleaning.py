"""Cleaning and the tutorial: the trash set copied into a trashed room, the
tutorial pointer, and their systems."""

import math

from hotel_pieces import trash_piece_box
from hotel_plan import FLOOR_TOP
from hotel_workers import CLEANER_VACUUM, ROUTE_POINTS
from scene_json import comp, mesh, node, r

# The set's root goes to (3.78, 4.81, -3.53) of the room's object: its pieces
# sit at the inverse, so they lie around the room's centre.
TRASH_ORIGIN = (-3.78, -4.81, 3.53)
TRASH_PIECES = 30
# Litter in colours the wooden floors and rugs never use, so a trashed room
# reads from the game's camera: (shape, colour, size, tilted onto its side).
TRASH_KINDS = [
    ("Sphere", "#f4f0e4", [0.34, 0.28, 0.34], False),    # crumpled paper
    ("Cylinder", "#d8403a", [0.2, 0.34, 0.2], True),     # a red can
    ("Box", "#c08a4e", [0.56, 0.08, 0.56], False),       # a pizza box
    ("Cylinder", "#3c9a50", [0.18, 0.5, 0.18], True),    # a green bottle
    ("Capsule", "#f2c744", [0.15, 0.46, 0.15], True),    # a banana skin
    ("Sphere", "#34343c", [0.5, 0.36, 0.46], False),     # a bin bag
    ("Box", "#3a7ad6", [0.32, 0.1, 0.24], False),        # a crisp packet
    ("Cylinder", "#e7e3f0", [0.22, 0.3, 0.22], False),   # a paper cup
]


def trash_template():
    pieces = []
    for k in range(TRASH_PIECES):
        # A sunflower spread over the floor, clear of the walls.
        a = k * 2.39996
        d = 2.4 * math.sqrt((k + 0.5) / TRASH_PIECES)
        x, z = d * math.cos(a), d * math.sin(a)
        shape, colour, size, tilted = TRASH_KINDS[k % len(TRASH_KINDS)]
        height = size[0] if tilted else size[1]
        look = mesh(primitive=shape, color=colour, size=size, rotation=[90, 0, 0] if tilted else None)
        pieces.append(node(f"Piece{k}", r((x, FLOOR_TOP + height / 2, z)), [
            look,
            trash_piece_box([0.6, 1, 0.6]),
            comp("TrashComponent"),
        ], rotation=(0, (k * 47) % 360, 0)))
    # The two dust effects are the cleaner worker's route, in this order: the stains' group
    # stands on the first point (the stains keep their places), the smell on the second.
    (ax, ay, az), second = ROUTE_POINTS
    stains = [node(f"Stain{k}", r((1.6 * math.cos(k * 2.1) - ax, FLOOR_TOP + 0.012 - ay, 1.6 * math.sin(k * 2.1) - az)),
                   [mesh(primitive="Cylinder", color="#5a4632", size=[1.1 - 0.15 * k, 0.01, 0.8 - 0.1 * k])])
              for k in range(4)]
    # The haze rises over the whole room, so its emitter sits back at the room's centre.
    haze = node("Haze", r(tuple(-v for v in second)), [comp("ParticleEmitter", preset="Stink", playOnAwake=True,
                                                             loop=True, interval=0.45)])
    smell = node("Smell", second, children=[haze])
    return node("TrashSet", components=[
        comp("TrashParentComponent", _trashMainObject="TrashSet/Room/Pieces",
             _vfxs=["TrashSet/Room/Stains", "TrashSet/Room/Smell"]),
    ], children=[
        node("Room", TRASH_ORIGIN, children=[
            node("Pieces", children=pieces),
            node("Stains", ROUTE_POINTS[0], children=stains),
            smell,
        ]),
    ])


def pointer_template():
    """The tutorial arrow: its forward axis (+z) points at the target. Its tail
    is at the origin, so standing over a target (pointing down from 5 above)
    its tip reaches down toward it, and beside the avatar it starts 3.2 out."""
    return node("TutorialPointer", (1000, 1000, 1000), children=[
        node("Shaft", (0, 0, 0.6), [mesh(primitive="Box", color="#ffd23f", size=[0.42, 0.18, 1.2])]),
        node("Head", (0, 0, 1.6), [mesh(primitive="Cone", color="#ff8c1a", size=[1.05, 0.8, 0.18])],
             rotation=(90, 0, 0)),
    ])


def cleaning_systems():
    return [
        node("TrashCollectingSystem", components=[comp(
            "TrashCollectingSystem", _trashParent={"template": "templates/TrashSet.json"},
            _confetti={"template": "templates/Confetti.json"}, _cleaner=CLEANER_VACUUM)]),
        node("TrashCleanerStateSystem", components=[comp(
            "TrashCleanerStateSystem", _vacuumCleanerObject="Hotel/Hall/Storeroom/VacuumCleaner")]),
        node("TutorialSystem", components=[comp(
            "TutorialSystem", _pointerTemplate={"template": "templates/TutorialPointer.json"})]),
    ]
