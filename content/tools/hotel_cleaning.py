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
TRASH_COLOURS = ["#7a5a3a", "#c9c2a8", "#5f6b4a", "#d9d0b8", "#8c3b2a", "#4a4a52"]


def trash_template():
    pieces = []
    for k in range(TRASH_PIECES):
        # A sunflower spread over the floor, clear of the walls.
        a = k * 2.39996
        d = 2.4 * math.sqrt((k + 0.5) / TRASH_PIECES)
        x, z = d * math.cos(a), d * math.sin(a)
        size = [0.34 + 0.1 * (k % 3), 0.14 + 0.08 * (k % 2), 0.28 + 0.1 * ((k + 1) % 3)]
        shape = ["Box", "Sphere", "Cylinder"][k % 3]
        pieces.append(node(f"Piece{k}", r((x, FLOOR_TOP + size[1] / 2, z)), [
            mesh(primitive=shape, color=TRASH_COLOURS[k % len(TRASH_COLOURS)], size=size),
            trash_piece_box([0.6, 1, 0.6]),
            comp("TrashComponent"),
        ], rotation=(0, (k * 47) % 360, 0)))
    # The two dust effects are the cleaner worker's route, in this order: the stains' group
    # stands on the first point (the stains keep their places), the smell on the second.
    (ax, ay, az), second = ROUTE_POINTS
    stains = [node(f"Stain{k}", r((1.6 * math.cos(k * 2.1) - ax, FLOOR_TOP + 0.012 - ay, 1.6 * math.sin(k * 2.1) - az)),
                   [mesh(primitive="Cylinder", color="#5a4632", size=[1.1 - 0.15 * k, 0.01, 0.8 - 0.1 * k])])
              for k in range(4)]
    smell = node("Smell", second, [comp("ParticleEmitter", preset="Poof", playOnAwake=True, scale=0.8)])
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
    """The tutorial arrow: its forward axis (+z) points at the target."""
    return node("TutorialPointer", (1000, 1000, 1000), children=[
        node("Shaft", (0, 0, -0.35), [mesh(primitive="Box", color="#ffd23f", size=[0.28, 0.12, 0.8])]),
        node("Head", (0, 0, 0.3), [mesh(primitive="Cone", color="#ff8c1a", size=[0.7, 0.7, 0.12])],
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
