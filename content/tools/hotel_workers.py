"""The three workers the player can hire: their figures (content/models/workers.json), their
templates (the figure, the walking agent, the worker component, the buy zone with its pad, price
and title) and where the hotel places them."""

from hotel_prices import CLEANER_PRICE, HOST_PRICE, WAITER_PRICE
import json

from scene_json import comp, label, mesh, node, write_json

# Homes: the host by the reception desk, the waiter in the corridor by the kitchen's door, the
# cleaner by the storeroom. The Workers group sits at the origin, so these local positions are
# also the world points the workers walk home to.
HOMES = {
    "Host": ((-8.45, 0, 8.8), 135),
    "Waiter": ((-1.9, 0, 16.9), 180),
    "Cleaner": ((8.45, 0, 8.8), -135),
}
WORKER_SPEED = 4.5
BUY_ZONE_RADIUS = 0.9
# The cleaner's vacuum takes every piece within this of the cleaner (its trigger is centred on
# the cleaner, not on the nozzle): walking the trash set's two route points, 1.2 m either side of
# the set's middle, it reaches the whole set (pieces lie within 2.4 m of the middle), even when
# it turns up to 1 m short of a point.
VACUUM_REACH = 2.3
# The route through a trash set, from the set's middle (its "Room" node): the first two dust
# effects stand here.
ROUTE_POINTS = ((-1.2, 0, 0), (1.2, 0, 0))
VACUUM_AT = (0.32, 0, 0.55)

MATERIALS = {
    "HostCoat": "#1f6b52",
    "HostTrousers": "#23262d",
    "HostShirt": "#f4f1e8",
    "Clipboard": "#8a5a2b",
    "Paper": "#fbfbf4",
    "WaiterShirt": "#fafafa",
    "WaiterVest": "#1c1d22",
    "WaiterTrousers": "#1c1d22",
    "Tray": "#c9d0d8",
    "CleanerOverall": "#f08a24",
    "CleanerShirt": "#3d6fb6",
    "CleanerCap": "#3d6fb6",
    "VacuumYellow": "#ffd23f",
}


def part(name, primitive, offset, size, material, role=None, pivot=None, rotation=None):
    p = {"name": name, "primitive": primitive, "offset": list(offset), "size": list(size), "material": material}
    if rotation:
        p["rotation"] = list(rotation)
    if role:
        p["role"] = role
    if pivot:
        p["pivot"] = list(pivot)
    return p


def figure(coat, trousers, arms=True):
    """A standing figure in the bellhop's proportions: legs, shoes, body, head, eyes, and the two
    swinging arms unless the worker holds its arms its own way."""
    parts = []
    for side, x in (("Left", -0.13), ("Right", 0.13)):
        pivot = (x, 0.82, 0)
        parts.append(part(f"Leg{side}", "Capsule", (x, 0.42, 0), (0.22, 0.84, 0.22), trousers, f"Leg{side}", pivot))
        parts.append(part(f"Shoe{side}", "Box", (x, 0.05, 0.05), (0.2, 0.1, 0.3), "Shoe", f"Leg{side}", pivot))
    parts.append(part("Body", "Capsule", (0, 1.12, 0), (0.62, 0.78, 0.46), coat, "Body"))
    if arms:
        for side, x in (("Left", -0.39), ("Right", 0.39)):
            pivot = (x, 1.38, 0)
            parts.append(part(f"Arm{side}", "Capsule", (x, 1.12, 0), (0.17, 0.6, 0.17), coat, f"Arm{side}", pivot))
            parts.append(part(f"Hand{side}", "Sphere", (x, 0.8, 0), (0.16, 0.16, 0.16), "Skin", f"Arm{side}", pivot))
    parts.append(part("Head", "Sphere", (0, 1.72, 0), (0.52, 0.52, 0.52), "Skin", "Head"))
    for side, x in (("Left", -0.1), ("Right", 0.1)):
        parts.append(part(f"Eye{side}", "Sphere", (x, 1.75, 0.235), (0.07, 0.1, 0.05), "Eye", "Head"))
    return parts


def host_model():
    """A green tail coat over a white shirt front, and a clipboard held in the left hand."""
    parts = figure("HostCoat", "HostTrousers", arms=False)
    parts += [
        part("ShirtFront", "Box", (0, 1.25, 0.2), (0.2, 0.36, 0.08), "HostShirt", "Body"),
        part("Badge", "Box", (0.16, 1.3, 0.22), (0.1, 0.05, 0.03), "Gold", "Body"),
        part("Hair", "Sphere", (0, 1.8, -0.04), (0.56, 0.38, 0.56), "HairBlack", "Head"),
        part("ArmRight", "Capsule", (0.39, 1.12, 0), (0.17, 0.6, 0.17), "HostCoat", "ArmRight", (0.39, 1.38, 0)),
        part("HandRight", "Sphere", (0.39, 0.8, 0), (0.16, 0.16, 0.16), "Skin", "ArmRight", (0.39, 1.38, 0)),
        # The left forearm is raised to hold the board, so it does not swing.
        part("UpperArmLeft", "Capsule", (-0.39, 1.22, 0), (0.17, 0.38, 0.17), "HostCoat", "Body"),
        part("ForearmLeft", "Capsule", (-0.33, 1.02, 0.14), (0.16, 0.34, 0.16), "HostCoat", "Body",
             rotation=(70, 0, 0)),
        part("HandLeft", "Sphere", (-0.3, 1.06, 0.32), (0.16, 0.16, 0.16), "Skin", "Body"),
        part("Clipboard", "Box", (-0.18, 1.1, 0.36), (0.3, 0.4, 0.03), "Clipboard", "Body", rotation=(-35, 0, 0)),
        part("Sheet", "Box", (-0.18, 1.1, 0.375), (0.25, 0.32, 0.02), "Paper", "Body", rotation=(-35, 0, 0)),
        part("Clip", "Box", (-0.18, 1.27, 0.27), (0.12, 0.05, 0.05), "Gold", "Body", rotation=(-35, 0, 0)),
    ]
    return {"parts": parts, "poses": {"walk": ["Move", "MoveCatch"], "carry": ["MoveCatch", "CarryIdle"]},
            "walkCyclesPerSecond": 1.8, "bobHeight": 0.06}


def waiter_model():
    """A black waistcoat and bow tie over a white shirt, a tray held high on the right hand."""
    parts = figure("WaiterShirt", "WaiterTrousers", arms=False)
    parts += [
        part("Vest", "Capsule", (0, 1.08, 0.02), (0.64, 0.62, 0.47), "WaiterVest", "Body"),
        part("BowLeft", "Box", (-0.05, 1.45, 0.22), (0.09, 0.07, 0.04), "WaiterVest", "Body"),
        part("BowRight", "Box", (0.05, 1.45, 0.22), (0.09, 0.07, 0.04), "WaiterVest", "Body"),
        part("Hair", "Sphere", (0, 1.8, -0.04), (0.56, 0.38, 0.56), "Hair", "Head"),
        part("ArmLeft", "Capsule", (-0.39, 1.12, 0), (0.17, 0.6, 0.17), "WaiterShirt", "ArmLeft", (-0.39, 1.38, 0)),
        part("HandLeft", "Sphere", (-0.39, 0.8, 0), (0.16, 0.16, 0.16), "Skin", "ArmLeft", (-0.39, 1.38, 0)),
        # The right arm holds the tray up, so it does not swing.
        part("ArmRight", "Capsule", (0.42, 1.56, 0.05), (0.16, 0.5, 0.16), "WaiterShirt", "Body",
             rotation=(0, 0, 12)),
        part("HandRight", "Sphere", (0.45, 1.83, 0.08), (0.15, 0.15, 0.15), "Skin", "Body"),
        part("Tray", "Cylinder", (0.45, 1.9, 0.1), (0.62, 0.03, 0.62), "Tray", "Body"),
    ]
    return {"parts": parts, "poses": {"walk": ["Move", "MoveCatch"]}, "walkCyclesPerSecond": 1.9,
            "bobHeight": 0.05}


def cleaner_model():
    """Orange overalls over a blue shirt, and a blue cap."""
    parts = figure("CleanerOverall", "CleanerOverall")
    for p in parts:
        if p["name"].startswith("Arm"):
            p["material"] = "CleanerShirt"
    parts += [
        part("Bib", "Box", (0, 1.25, 0.2), (0.34, 0.3, 0.08), "CleanerOverall", "Body"),
        part("StrapLeft", "Box", (-0.14, 1.38, 0.18), (0.06, 0.3, 0.12), "CleanerShirt", "Body"),
        part("StrapRight", "Box", (0.14, 1.38, 0.18), (0.06, 0.3, 0.12), "CleanerShirt", "Body"),
        part("Cap", "Sphere", (0, 1.86, -0.01), (0.53, 0.3, 0.53), "CleanerCap", "Head"),
        part("CapBrim", "Box", (0, 1.86, 0.25), (0.38, 0.04, 0.24), "CleanerCap", "Head"),
    ]
    return {"parts": parts, "poses": {"walk": ["MoveClean"]}, "walkCyclesPerSecond": 1.7, "bobHeight": 0.05}


def vacuum_model():
    """The cleaner's own upright vacuum, yellow where the avatar's is red."""
    return {"parts": [
        {"name": "Head", "primitive": "Box", "offset": [0, 0.07, 0.14], "size": [0.62, 0.13, 0.32], "material": "Dark"},
        {"name": "Brush", "primitive": "Box", "offset": [0, 0.03, 0.3], "size": [0.58, 0.05, 0.05],
         "material": "VacuumYellow"},
        {"name": "Body", "primitive": "Capsule", "offset": [0, 0.58, -0.06], "size": [0.42, 0.8, 0.34],
         "material": "VacuumYellow"},
        {"name": "Bin", "primitive": "Cylinder", "offset": [0, 0.55, 0.12], "size": [0.28, 0.38, 0.28],
         "color": "#8fd8f2cc"},
        {"name": "Handle", "primitive": "Cylinder", "offset": [0, 1.18, -0.08], "size": [0.05, 0.5, 0.05],
         "material": "Metal"},
        {"name": "Grip", "primitive": "Box", "offset": [0, 1.44, -0.08], "size": [0.26, 0.06, 0.07], "material": "Dark"},
    ]}


def models():
    return {"materials": MATERIALS, "models": {
        "HostWorker": host_model(),
        "WaiterWorker": waiter_model(),
        "CleanerWorker": cleaner_model(),
        "WorkerVacuum": vacuum_model(),
    }}


def buy_point(root, component, title):
    """Shown until the worker is hired: the pad under it, the landing point of the flying money,
    the remaining price (a PriceLabel shows the full price; the worker and the payment then write
    what is left) and the title."""
    return node("BuyPoint", children=[
        node("Pad", (0, 0.004, 0), [mesh(model="WorkerPad")]),
        node("PricePoint", (0, 1.2, 0)),
        node("PriceText", components=[
            label(None, offset=(0, 2.75, 0), icon="Coin", font=24, background=[0.45, 0.3, 0.05, 0.8],
                  importance="Price"),
            comp("PriceLabel", _priced={"path": root, "component": component}),
        ]),
        node("Title", components=[label(title, offset=(0, 0.25, -1.15), font=14, text_color=[1, 0.95, 0.8, 1],
                                        background=[0, 0, 0, 0.55])]),
    ])


def worker_template(root, component, model, title, price, fields, animator, children=()):
    hiring = dict(
        _id=root,
        _price=price,
        _buyPoint=f"{root}/BuyPoint",
        _collider={"path": root, "component": "CircleCollider"},
        _pricePoint=f"{root}/BuyPoint/PricePoint",
        _priceText={"path": f"{root}/BuyPoint/PriceText", "component": "WorldLabel"},
    )
    return node(root, components=[
        comp("Rigidbody", isKinematic=True),
        comp("CircleCollider", isTrigger=True, radius=BUY_ZONE_RADIUS),
        comp("NavMeshAgent", speed=WORKER_SPEED, acceleration=20, radius=0.4, height=1.9, avoidanceQuality="Low"),
        comp("Animator", **animator),
        comp(component, **fields, **hiring),
        comp("BlobShadow", radius=0.5),
    ], children=[
        node("Body", components=[mesh(model=model)]),
        *children,
        buy_point(root, component, title),
    ])


def host_template():
    root = "HostWorker"
    return worker_template(root, "HostComponent", "HostWorker", "HIRE HOST", HOST_PRICE,
                           dict(_stackContainer=f"{root}/StackPoint"),
                           dict(floats=["Move", "MoveCatch"], bools=["CarryIdle"]),
                           [node("StackPoint", (0, 1.0, 0.6))])


def waiter_template():
    root = "WaiterWorker"
    return worker_template(root, "WaiterComponent", "WaiterWorker", "HIRE WAITER", WAITER_PRICE,
                           dict(_stackContainer=f"{root}/TrayPoint"),
                           dict(floats=["Move", "MoveCatch"], bools=["CarryIdle"]),
                           [node("TrayPoint", (0.45, 1.94, 0.1))])


def cleaner_template():
    root = "CleanerWorker"
    vx, _, vz = VACUUM_AT
    vacuum = node("VacuumCleaner", VACUUM_AT, [
        # A body of its own: the trigger is on a child, and must touch the static trash.
        comp("Rigidbody", isKinematic=True),
        comp("CircleCollider", isTrigger=True, radius=VACUUM_REACH, center=[-vx, 0, -vz]),
        comp("OnTriggerListenerComponent"),
        comp("VacuumCleanerComponent", _suctionPoint=f"{root}/VacuumCleaner/Nozzle",
             _onTriggerListenerComponent={"path": f"{root}/VacuumCleaner", "component": "OnTriggerListenerComponent"}),
        mesh(model="WorkerVacuum"),
    ], children=[node("Nozzle", (0, 0.15, 0.45)),
                 # The motor's hum, shown by the cleaner while it is on a pass.
                 node("Hum", (0, 0, 0), [comp("SoundLoop", sound="vacuum")], active=False)])
    return worker_template(root, "CleanerComponent", "CleanerWorker", "HIRE CLEANER", CLEANER_PRICE,
                           dict(_vacuumCleanerComponent={"path": f"{root}/VacuumCleaner",
                                                         "component": "VacuumCleanerComponent"},
                                _hum=f"{root}/VacuumCleaner/Hum"),
                           dict(floats=["MoveClean"]), [vacuum])


TEMPLATES = {
    "Host": ("templates/HostWorker.json", host_template),
    "Waiter": ("templates/WaiterWorker.json", waiter_template),
    "Cleaner": ("templates/CleanerWorker.json", cleaner_template),
}
# The cleaner worker's vacuum, which TrashCollectingSystem listens to.
CLEANER_VACUUM = {"path": "Hotel/Workers/Cleaner/VacuumCleaner", "component": "VacuumCleanerComponent"}


def models_text():
    """The model file, one part per line like the hand-written ones."""
    data = models()
    lines = ["{", '  "materials": {']
    lines.append(",\n".join(f"    {json.dumps(k)}: {json.dumps(v)}" for k, v in data["materials"].items()))
    lines += ["  },", '  "models": {']
    entries = []
    for name, model in data["models"].items():
        rest = {k: v for k, v in model.items() if k != "parts"}
        body = ",\n".join(f"        {json.dumps(p)}" for p in model["parts"])
        tail = "".join(f",\n      {json.dumps(k)}: {json.dumps(v)}" for k, v in rest.items())
        entries.append(f'    {json.dumps(name)}: {{\n      "parts": [\n{body}\n      ]{tail}\n    }}')
    lines.append(",\n".join(entries))
    lines += ["  }", "}"]
    return "\n".join(lines) + "\n"


def write_files(content):
    """Writes the workers' templates and model file under the content folder."""
    for path, make in TEMPLATES.values():
        write_json(content / path, make())
    (content / "models").mkdir(parents=True, exist_ok=True)
    (content / "models" / "workers.json").write_text(models_text())


def workers():
    """The Workers group of the hotel: each worker at its home."""
    return node("Workers", children=[
        node(name, pos, template=TEMPLATES[name][0], rotation=(0, yaw, 0)) for name, (pos, yaw) in HOMES.items()
    ])
