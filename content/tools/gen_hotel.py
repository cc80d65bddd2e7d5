#!/usr/bin/env python3
"""Writes content/scenes/hotel.json and the hotel's templates.

    gen_hotel.py [CONTENT]     write into CONTENT (default: the content folder above)
    gen_hotel.py CONTENT overview X Y Z PITCH FOV OUT
                               the hotel seen from a fixed camera, for checking the layout

Every group object sits at the origin unrotated, so the positions written here
are world positions. The modules next to this one lay the hotel out:
hotel_plan (measures), hotel_pieces (floors, walls), hotel_rooms, hotel_layout
(hall, service wing, ingot pile), hotel_parts, hotel_grounds, hotel_prices,
hotel_guests (the guest template and the places guests walk to),
hotel_workers (the three workers: figures, templates, homes) and
hotel_systems (the framework's objects); scene_json writes the files."""

import os
import sys
from pathlib import Path

from hotel_cleaning import pointer_template, trash_template
from hotel_grounds import facade, gardens, grounds
from hotel_guests import food_template, guest_template
from hotel_layout import hall, money_pile, money_pile_local, service_wing, wings
from hotel_parts import part0, part1
from hotel_pieces import effect_template, wall_template
from hotel_plan import ROOM_DEPTH, ROOM_WIDTH, SUITE_CENTRE
from hotel_room_signs import write_files as write_room_sign_files
from hotel_rooms import room_template
from hotel_systems import money_template, systems
from hotel_workers import workers, write_files as write_worker_files
from scene_json import node, write_json

CONTENT = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[1]


def hotel_scene():
    hall_node, hall_walls = hall()
    east, west = wings()
    pile = money_pile_local(money_pile())
    hotel = node("Hotel", children=[
        grounds(),
        facade(),
        hall_node,
        east,
        west,
        service_wing(),
        workers(),
        gardens(),
        node("Parts", children=[part0(), part1()]),
    ])
    return {"name": "Hotel", "objects": systems(hall_walls) + [pile, hotel]}


def overview_scene(camera_pos, pitch, fov):
    scene = hotel_scene()
    for obj in scene["objects"]:
        if obj["name"] == "MainCamera":
            obj["position"] = list(camera_pos)
            obj["rotation"] = [pitch, float(os.environ.get("YAW", "0")), 0]
            obj["components"][0]["fields"]["fieldOfView"] = fov
        if obj["name"] == "States":
            for system in obj["children"][1]["children"]:
                if system["name"] == "PlayerCameraFollowingSystem":
                    system["components"][0]["fields"]["_speed"] = 0
    return scene


def main():
    if len(sys.argv) > 2 and sys.argv[2] == "overview":
        x, y, z, pitch, fov = (float(v) for v in sys.argv[3:8])
        write_json(Path(sys.argv[8]), overview_scene((x, y, z), pitch, fov))
        return
    t = CONTENT / "templates"
    write_json(t / "Wall.json", wall_template())
    write_json(t / "Guest.json", guest_template())
    write_json(t / "Food.json", food_template())
    write_json(t / "Poof.json", effect_template("Poof", "Poof", 1.2))
    write_json(t / "Confetti.json", effect_template("Confetti", "Confetti", 1.3))
    write_json(t / "TrashSet.json", trash_template())
    write_json(t / "TutorialPointer.json", pointer_template())
    write_json(t / "MoneyBurst.json", effect_template("MoneyBurst", "Money"))
    write_json(t / "Money.json", money_template())
    write_json(t / "RoomDoorWest.json", room_template("Room", "W", ROOM_DEPTH, ROOM_WIDTH))
    write_json(t / "RoomDoorEast.json", room_template("Room", "E", ROOM_DEPTH, ROOM_WIDTH))
    write_json(t / "RoomDoorSouth.json", room_template("Room", "S", ROOM_WIDTH, ROOM_DEPTH))
    write_json(t / "SuiteDoorNorth.json", room_template("Suite", "N", 7, 7, SUITE_CENTRE))
    write_worker_files(CONTENT)
    write_room_sign_files(CONTENT)
    write_json(CONTENT / "scenes" / "hotel.json", hotel_scene())


if __name__ == "__main__":
    main()
