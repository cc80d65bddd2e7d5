"""Measures and the ground plan shared by every part of the hotel (metres; x
runs east, z north)."""

WALL_T = 0.25      # room, hall and service walls (inset in their cells)
WALL_H = 1.1
FACADE_T = 0.3
FACADE_H = 1.3
DOOR = 2.4         # door gap width
FLOOR_TOP = 0.02

AVATAR_START = (1.5, 0, 0.5)

HALL = (-10, 10, -4, 10)            # x0, x1, z0, z1
ENTRANCE = (-4.5, 4.0)              # centre x, width
EXIT = (4.5, 4.0)
HALL_NORTH_GAP = (0, 5.0)
ROOM_DEPTH, ROOM_WIDTH = 6, 7
QUEUE_X = -4.5
FOOTPRINT = (-16, 16, -4, 43)

# The trash set of a room goes to a fixed local point of its LivingRoom object,
# (3.78, 4.81, -3.53), or (-4.12, 4.81, -7.67) turned 90 degrees for the objects
# named Room_22 and Room_23. A set whose pieces centre on (-3.78, -4.81, 3.53)
# from its root lands on the origin of an (unrotated) ordinary room, and in the
# suites at this offset from their origin: their centre is put there.
SUITE_CENTRE = (-0.59, 0.0, -3.89)
