"""What everything costs (see content/README.md for why these numbers), and the
price tags shown over what is for sale."""

from scene_json import comp, label

PRICES = {
    "ROOM_1": 10, "ROOM_2": 60, "ROOM_3": 100, "ROOM_4": 140,
    "ROOM_5": 200, "ROOM_6": 250, "ROOM_7": 300, "ROOM_8": 350,
    "ROOM_9": 450, "ROOM_10": 550, "ROOM_11": 650, "ROOM_12": 800, "ROOM_13": 1000,
}
KITCHEN_PRICE = 120
RESTROOM_PRICE = 180
HOST_PRICE, WAITER_PRICE, CLEANER_PRICE = 300, 400, 500
HALL_PRICE = 40
# The pile pays exactly for the hall and ROOM_1.
INGOTS = HALL_PRICE + PRICES["ROOM_1"]


def price_tag(priced_path=None, priced_type=None, text=None):
    """The padlock's price label. With `priced_path` the label shows the price authored on
    that object's `priced_type` (a PriceLabel reads it), so the two cannot differ; `text`
    serves only what has no priced component yet."""
    tag = [label(text, offset=(0, 0.85, 0), icon="Coin", font=30, background=[0.1, 0.35, 0.18, 0.8],
                 importance="Price")]
    if priced_path:
        tag.append(comp("PriceLabel", _priced={"path": priced_path, "component": priced_type}))
    return tag
