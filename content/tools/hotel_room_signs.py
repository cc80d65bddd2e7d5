"""The colour-safe room signs: a mat inside each guest room's door whose pattern names the room's
state without its colour (content/models/room_signs.json), and the icon label over the door lamp.
RoomLamp shows both only while the colour-safe setting is on, and tints the mats' tinted parts with
the state's colour."""

import json

from hotel_plan import FLOOR_TOP, WALL_H
from scene_json import label, mesh, node

# The mat, in the frame of a room whose door is on its west side: x into the room, z along the door.
MAT_DEPTH = 0.9
MAT_WIDTH = 2.1
BASE_H = 0.008
INK_H = 0.006
INK_Y = BASE_H + INK_H / 2


def box(name, offset, size, rotation=None, material=None, tinted=False):
    part = {"name": name, "primitive": "Box", "offset": [round(v, 4) for v in offset],
            "size": [round(v, 4) for v in size]}
    if rotation:
        part["rotation"] = rotation
    if material:
        part["material"] = material
    if tinted:
        part["color"] = "#ffffff"
        part["tinted"] = True
    return part


def base(tinted=False):
    return box("Base", (0, BASE_H / 2, 0), (MAT_DEPTH, BASE_H, MAT_WIDTH),
               material=None if tinted else "Dark", tinted=tinted)


def plain():
    """Free: one solid field of the state's colour inside a light frame."""
    edge = 0.08
    frame = []
    for i, z in enumerate((-MAT_WIDTH / 2 + edge / 2, MAT_WIDTH / 2 - edge / 2)):
        frame.append(box(f"FrameZ{i}", (0, INK_Y, z), (MAT_DEPTH, INK_H, edge), material="Porcelain"))
    for i, x in enumerate((-MAT_DEPTH / 2 + edge / 2, MAT_DEPTH / 2 - edge / 2)):
        frame.append(box(f"FrameX{i}", (x, INK_Y, 0), (edge, INK_H, MAT_WIDTH), material="Porcelain"))
    return [base(tinted=True)] + frame


def dots():
    """Occupied: two rows of round dots of the state's colour on a dark mat."""
    parts = [base()]
    for i, x in enumerate((-0.2, 0.2)):
        for j in range(5):
            z = -0.8 + j * 0.4
            part = {"name": f"Dot{i}{j}", "primitive": "Cylinder", "offset": [x, INK_Y, round(z, 4)],
                    "size": [0.26, INK_H, 0.26], "color": "#ffffff", "tinted": True}
            parts.append(part)
    return parts


def stripes():
    """Trashed: diagonal warning stripes of the state's colour on a dark mat."""
    parts = [base()]
    for i in range(6):
        z = -0.7 + i * 0.28
        parts.append(box(f"Stripe{i}", (0, INK_Y, round(z, 4)), (0.13, INK_H, 1.05), rotation=[0, 45, 0],
                         tinted=True))
    return parts


def bars():
    """Locked: a light lattice (bars across and along) on a mat of the state's colour; the locked
    colour is dark, so the bars are light rather than tinted."""
    parts = [base(tinted=True)]
    for i, x in enumerate((-0.25, 0.0, 0.25)):
        parts.append(box(f"Along{i}", (x, INK_Y, 0), (0.06, INK_H, MAT_WIDTH - 0.1), material="Steel"))
    for j in range(7):
        z = -0.9 + j * 0.3
        parts.append(box(f"Across{j}", (0, INK_Y + 0.001, round(z, 4)), (MAT_DEPTH - 0.1, INK_H, 0.06),
                         material="Steel"))
    return parts


PATTERNS = {
    "PatternPlain": plain,
    "PatternDots": dots,
    "PatternStripes": stripes,
    "PatternBars": bars,
}


def models_text():
    """The model file, one part per line like the hand-written ones."""
    entries = []
    for name, make in PATTERNS.items():
        body = ",\n".join(f"        {json.dumps(p)}" for p in make())
        entries.append(f'    {json.dumps(name)}: {{\n      "parts": [\n{body}\n      ]\n    }}')
    return "{\n  \"models\": {\n" + ",\n".join(entries) + "\n  }\n}\n"


def write_files(content):
    (content / "models").mkdir(parents=True, exist_ok=True)
    (content / "models" / "room_signs.json").write_text(models_text())


def sign_nodes(place, yaw, lamp_xz, depth):
    """The room's StateSign (the icon over the lamp at `lamp_xz`) and StatePattern (the mat just
    inside the door), both hidden until RoomLamp shows them. `place(u, y, v)` and `yaw(a)` map the
    room's west-door frame to the template's."""
    sign = node("StateSign", (lamp_xz[0], 0, lamp_xz[1]),
                [label(None, offset=(0, WALL_H + 1.05, 0), font=22, importance="Status")], active=False)
    mat_u = -depth / 2 + 0.25 + MAT_DEPTH / 2 + 0.1
    # Just over the room's wood floor and under the ring at a guest's feet, which stays in sight.
    mat = node("StatePattern", place(mat_u, FLOOR_TOP + 0.017, 0), [mesh(model="PatternBars")],
               rotation=(0, yaw(0), 0), active=False)
    return [sign, mat]
