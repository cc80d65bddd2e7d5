"""The scene's root objects the game framework needs: screens, Bootstrap, the
installers, the game states with their systems, the camera, the light, the
avatar and the wallet; and the money note that flies to a worker being hired."""

import math

from hotel_cleaning import cleaning_systems
from hotel_guests import guest_systems
from hotel_plan import AVATAR_START
from scene_json import comp, mesh, node, r

# The avatar walks 25 degrees clockwise of the stick's heading, so the camera
# looks along yaw 25: pushing the stick up walks the avatar up the screen.
CAMERA_YAW = 25
CAMERA_BACK, CAMERA_HEIGHT = 12, 15
CAMERA_OFFSET = (-CAMERA_BACK * math.sin(math.radians(CAMERA_YAW)), CAMERA_HEIGHT,
                 -CAMERA_BACK * math.cos(math.radians(CAMERA_YAW)))
CAMERA_PITCH = 47
CAMERA_FOV = 48


def systems(hall_walls):
    cam_pos = r([a + b for a, b in zip(AVATAR_START, CAMERA_OFFSET)])
    return [
        node("UIManager", components=[comp("UIManager")]),
        node("GameUIScreen", template="templates/GameUIScreen.json"),
        # Tab, the pause menu and the HUD's REPORT button open it over the game.
        node("HotelReport", components=[comp("HotelReport", _button={"path": "GameUIScreen/Panel/Report",
                                                                        "component": "Button"})]),
        # Nothing in play opens it: it waits closed for a way to offer a worker.
        node("WorkersUIScreen", template="templates/WorkersUIScreen.json"),
        # The drawers of the live records (F3 under --dev) start after the Bootstrap.
        node("Bootstrap", components=[comp("GameConfig"), comp("Bootstrap"), comp("DatasDrawer")]),
        node("Installers", components=[
            comp("GameStateInstaller", useArray=True, gameStatesOrder=["Loading", "Game"]),
            comp("PlayerDataInstaller"),
            comp("InjectionsInstaller"),
            comp("CameraInstaller", scaleFOV=True, allCameras=True, targetResolution=[1280, 720],
                 fitPortrait=True, horizonMargin=12),
        ]),
        node("States", children=[
            node("Loading", components=[comp("GameStateComponent", id="Loading")], children=[
                node("LoadingSystem", components=[comp("LoadingSystem")]),
            ]),
            node("Game", components=[comp("GameStateComponent", id="Game")], children=[
                node("PlayerInputSystem", components=[comp("PlayerInputSystem")]),
                node("PlayerMovementSystem", components=[comp(
                    "PlayerMovementSystem", _speed=6, _spawnPointAfterTutorial="Hotel/Hall/SpawnPoint")]),
                node("PlayerCameraFollowingSystem", components=[comp(
                    "PlayerCameraFollowingSystem", _offsetFromPlayer=r(list(CAMERA_OFFSET)), _speed=5)]),
                node("MoneyStackingSystem", components=[comp(
                    "MoneyStackingSystem",
                    _moneyStack="MoneyPile",
                    _walls=hall_walls,
                    _objectsToRemove=["Hotel/Hall/HallBuyPoint"],
                    _objectsToActivate=["Hotel/Hall/Storeroom/VacuumCleaner"],
                    _activeMaterial="WallHall",
                    _nextGoldIngotPosition=[-0.4, 0, 0],
                    _offsetX=0.4, _offsetY=0.15, _offsetZ=0.25)]),
                node("RoomBuyingSystem", components=[comp(
                    "RoomBuyingSystem", _poofVFX={"template": "templates/Poof.json"}, _activeRoomMaterial="WallRoom")]),
                node("HotelPartsUnlockingSystem", components=[comp(
                    "HotelPartsUnlockingSystem",
                    _partsToUnlock=["Hotel/Parts/Part0", "Hotel/Parts/Part1"],
                    _confetti={"template": "templates/Confetti.json"})]),
                *guest_systems(),
                *cleaning_systems(),
                node("WorkersSystem", components=[comp("WorkersSystem", _money={"template": "templates/Money.json"})]),
                node("HotelRecorderSystem", components=[comp("HotelRecorderSystem")]),
            ]),
        ]),
        node("MainCamera", cam_pos, [comp("Camera", fieldOfView=CAMERA_FOV, nearClip=0.5, farClip=200,
                                          backgroundColor=[0.56, 0.77, 0.9, 1])], rotation=(CAMERA_PITCH, CAMERA_YAW, 0)),
        node("Sun", (0, 20, 0), [comp("Light", intensity=0.8, ambientSky=[0.64, 0.68, 0.77, 1],
                                      ambientGround=[0.45, 0.41, 0.38, 1])], rotation=(55, 35, 0)),
        # The bellhop greets the player: it starts facing the camera.
        node("Player", AVATAR_START, template="templates/Player.json", rotation=(0, CAMERA_YAW + 180, 0)),
        node("Wallet", components=[comp("PlayerWalletComponent")]),
    ]


# Green like the notes of the money burst, so a payment reads as money.
NOTE_GREEN = [0.36, 0.78, 0.4, 1]
NOTE_DARK = [0.2, 0.52, 0.26, 1]


def money_template():
    """One note flying from the avatar to a worker's price point; it leaves from in front
    of the avatar's chest (its position is local to the avatar)."""
    return node("Money", (0, 1.1, 0.35), [mesh(color=NOTE_GREEN, size=[0.46, 0.03, 0.24])], children=[
        node("Seal", (0, 0.02, 0), [mesh(primitive="Cylinder", color=NOTE_DARK, size=[0.12, 0.012, 0.12])]),
    ])
