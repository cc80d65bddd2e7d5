"""Building pieces: floors, walls with door gaps, colliders, and the small
templates (wall, one-shot effects)."""

from hotel_plan import FLOOR_TOP, WALL_H, WALL_T
from scene_json import comp, mesh, node, r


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


def trash_piece_box(size):
    """A trash piece's trigger: the cleaner's nozzle takes it on touch."""
    return trigger_box(size, center=[0, size[1] / 2, 0])
