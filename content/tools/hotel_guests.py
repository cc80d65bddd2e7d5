"""The guests: their template, the dish they are served, and what the hotel
gives them to walk to (the reception's pay point, the kitchen line, the
restroom seats)."""

from scene_json import comp, mesh, node

# Places in the reception queue, one behind the other along -z.
QUEUE_SPACING = 1.1
# The kitchen line runs along -x from its front, one guest per spacing.
KITCHEN_LINE_FRONT = (-6.0, 0, 12.0)
KITCHEN_LINE_SPACING = 1.1
PAY_POINT = (-0.6, 0, 5.0)
# A dish is ready well within a guest's 10 s wait when the player is near.
COOKING_SECONDS = 4


def need_bubble(icon, screen_offset):
    """A speech bubble over the guest's head holding a picture (set by the game when None)."""
    fields = dict(offset=[0, 2.45, 0], screenOffset=screen_offset, background=[1, 1, 1, 0.95],
                  bubble=True, iconColor=[0.22, 0.27, 0.4, 1], importance="Status")
    if icon:
        fields["icon"] = icon
    return comp("WorldLabel", **fields)


def guest_template():
    """A guest: agent, kinematic trigger body (the avatar touches it), timer and need bubbles
    over its head, the two smiles, the ring at its feet; the figure is the Body child, whose
    look (body, shirt, hair, skin) ModelVariant picks per guest."""
    root = "Guest"
    return node(root, components=[
        comp("Rigidbody", isKinematic=True),
        comp("CircleCollider", isTrigger=True, radius=0.5),
        # Low avoidance: guests steer round each other yet still land on their places.
        comp("NavMeshAgent", speed=3.5, acceleration=20, radius=0.4, height=1.9, avoidanceQuality="Low"),
        comp("Animator", floats=["Move"], bools=["CarryIdle", "Poo", "Lay", "DanceHipHop", "DanceSilly", "Sit"]),
        comp("GuestComponent",
             _moneyVFX={"template": "templates/MoneyBurst.json"},
             # Carried guests lie across the bellhop's arms, stacked like logs.
             _initCollectPosition=[0, 0, 0.15],
             _initCollectRotation=[0, 90, 0],
             _yStackOffset=0.46,
             _timer={"path": f"{root}/Timer", "component": "TimerComponent"},
             _burgerIcon=f"{root}/BurgerIcon",
             _casionIcon=f"{root}/CasionIcon",
             _icon=f"{root}/Icon",
             _happySmile={"path": f"{root}/HappySmile", "component": "ParticleEmitter"},
             _sadSmile={"path": f"{root}/SadSmile", "component": "ParticleEmitter"},
             _animator={"path": root, "component": "Animator"},
             _legsCircle=f"{root}/LegsCircle"),
        # Carried guests, held high, cast no shadow of their own.
        comp("BlobShadow", radius=0.45, fadeHeight=0.9),
    ], children=[
        node("Body", components=[mesh(model="Guest"), comp("ModelVariant")]),
        node("LegsCircle", (0, 0.03, 0), [mesh(model="LegsRing", color=[1, 1, 1, 1])]),
        node("Timer", components=[
            comp("WorldLabel", offset=[0, 2.45, 0], screenOffset=[25, -20], gauge="Radial", gaugeSize=30,
                 fillAmount=1, fillColor=[0.35, 0.85, 0.45, 1], emptyFillColor=[0.95, 0.35, 0.3, 1],
                 fillBackColor=[0.12, 0.12, 0.18, 0.85], rimColor=[1, 1, 1, 0.95],
                 importance="Status"),
            comp("TimerComponent", _circle=f"{root}/Timer", _timerLenght=3),
        ]),
        node("Icon", components=[need_bubble(None, [-14, 0])]),
        # The eat pose keys on this child being shown: keep its name.
        node("BurgerIcon", active=False, components=[need_bubble("Burger", [-14, 0])]),
        node("CasionIcon", active=False, components=[need_bubble("Toilet", [0, 0])]),
        node("HappySmile", (0, 2.2, 0), [comp("ParticleEmitter", preset="Smile")]),
        node("SadSmile", (0, 2.2, 0), [comp("ParticleEmitter", preset="Sad")]),
    ])


def food_template():
    """The dish: a plate with a burger on it."""
    return node("Food", components=[
        mesh(primitive="Cylinder", color="#f4f1ea", size=[0.5, 0.04, 0.5]),
    ], children=[
        node("Burger", (0, 0.12, 0), [mesh(primitive="Sphere", color="#c8833e", size=[0.34, 0.2, 0.34])]),
    ])


def guest_systems():
    """The Game state's guest systems, after the economy's."""
    return [
        node("GuestsQueueSystem", components=[comp(
            "GuestsQueueSystem", _guestTemplate={"template": "templates/Guest.json"},
            _queueFinalPoint="Hotel/Hall/QueueHead", _distanceBetweenGuests=QUEUE_SPACING)]),
        node("CollectingSystem", components=[comp("CollectingSystem")]),
        node("GuestsSettleSystem", components=[comp("GuestsSettleSystem")]),
        node("KitchenSystem", components=[comp("KitchenSystem")]),
        node("FeedingSystem", components=[comp("FeedingSystem")]),
        node("RestroomSystem", components=[comp("RestroomSystem")]),
    ]


def hall_points():
    """Where leaving guests pay, beside the desk (they leave at the grounds' exit)."""
    return [node("PayPoint", PAY_POINT, [comp("ReceptionComponent")])]


def kitchen_parts(base, wall_paths, price):
    """The kitchen's buy zone components, its line and the objects under its equipment.
    `base` is the kitchen's path."""
    zone = f"{base}/BuyZone"
    components = [comp(
        "KitchenRoomComponent",
        _activeMaterial="WallKitchen",
        _walls=wall_paths,
        _objectsToActivate=[f"{base}/Equipment"],
        _objectToHide=[f"{base}/Covers", f"{zone}/Lock"],
        _moneyVFX={"template": "templates/Confetti.json"},
        _foodTemplate={"template": "templates/Food.json"},
        _cookingPoint=f"{base}/Equipment/CookingPoint",
        _timer={"path": f"{base}/Equipment/CookTimer", "component": "TimerComponent"},
        _price=price)]
    line = [
        node("LineFront", KITCHEN_LINE_FRONT),
        node("Line", components=[comp("KitchenQueue", _queueFinalPoint=f"{base}/LineFront",
                                      _distanceBetweenGuests=KITCHEN_LINE_SPACING)]),
        node("GuestsPoint", KITCHEN_LINE_FRONT, [comp("KitchenGuestsPoint")]),
    ]
    return components, line


def cook_timer(base, at):
    return node("CookTimer", at, [
        comp("WorldLabel", offset=[0, 1.2, 0], gauge="Radial", fillAmount=1, importance="Status"),
        comp("TimerComponent", _circle=f"{base}/Equipment/CookTimer", _timerLenght=COOKING_SECONDS),
    ])


def restroom_component(base, wall_paths, price, seats):
    return comp(
        "RestroomComponent",
        _restPoints=[{"path": f"{base}/Equipment/Seat{k}", "component": "RestPoint"} for k in range(seats)],
        _activeMaterial="WallRestroom",
        _walls=wall_paths,
        _objectsToActivate=[f"{base}/Equipment"],
        _objectToHide=[f"{base}/Covers", f"{base}/BuyZone/Lock"],
        _moneyVFX={"template": "templates/Confetti.json"},
        _price=price)
