"""What everything costs (see content/README.md for why these numbers)."""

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
INGOTS = 50
