#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every design event the game sends, with the moment it goes out. The game
// sends no other kind of analytics event. Senders use these names and Send.
namespace Bellhop::AnalyticsEvents {

// LoadingSystem initialises while the progress record's HasEntered is false.
inline constexpr std::string_view kFirstGameLaunch = "first_game_launch";

// The tutorial step counter (GameData::TutorialStep) reaching a value; see
// ForTutorialStep for which name goes with which counter.
inline constexpr std::string_view kTutorialStarted = "tutorial_started";
inline constexpr std::string_view kTutorialStep1HallOpen = "tutorial_step1_hall_open";
inline constexpr std::string_view kTutorialStep2RoomOpen = "tutorial_step2_room_open";
inline constexpr std::string_view kTutorialStep3GuestCollect = "tutorial_step3_guest_collect";
inline constexpr std::string_view kTutorialStep4GuestSettle = "tutorial_step4_guest_settle";
inline constexpr std::string_view kTutorialStep5TakeCleaner = "tutorial_step5_take_cleaner";
inline constexpr std::string_view kTutorialStep6CleanRoom = "tutorial_step6_clean_room";
inline constexpr std::string_view kTutorialStep7TurnoffCleaner = "tutorial_step7_turnoff_cleaner";
// The vacuum cleaner is switched after a room was cleaned in this scene while
// the tutorial is not completed yet (the same step completes and saves it).
inline constexpr std::string_view kTutorialCompleted = "tutorial_completed";

// Paying with the money stacks starts into a buyable whose price is exactly
// kUnlockZone1Price.
inline constexpr std::string_view kUnlockZone1 = "unlock_zone_1";
inline constexpr int kUnlockZone1Price = 40;
// A room bought with the wallet: the prefix and RoomsOpenedCount after it was
// raised for this room (UnlockRoom), then, when that count opens a zone,
// the zone's event (ZoneForRoomsOpened).
inline constexpr std::string_view kUnlockRoomPrefix = "unlock_room_";
inline constexpr std::string_view kUnlockZone2 = "unlock_zone_2";
inline constexpr int kUnlockZone2RoomsOpened = 3;
inline constexpr std::string_view kUnlockZone3 = "unlock_zone_3";
inline constexpr int kUnlockZone3RoomsOpened = 7;

// A worker unlocked while its ID is not yet a key of the store (its first
// unlock; a restore at start-up finds the key and sends nothing).
inline constexpr std::string_view kBuyButler = "buy_butler";
inline constexpr std::string_view kBuyWaiter = "buy_waiter";
inline constexpr std::string_view kBuyCleaner = "buy_cleaner";

// "unlock_room_" followed by the decimal count.
std::string UnlockRoom(int roomsOpenedCount);
// The zone a room purchase opens when it brings the count to this value.
std::optional<std::string_view> ZoneForRoomsOpened(int roomsOpenedCount);
// The events for the tutorial counter becoming `counter`, in sending order:
// two at 1, none at 5 and from 9 on. From 6 on the number in the name is one
// below the counter.
std::vector<std::string_view> ForTutorialStep(int counter);

// Sends a design event through the current world's analytics client: never
// blocks, and delivery is not reported. Outside a running world (a tool, a
// test without one) it is dropped with a warning.
void Send(std::string_view eventName);

}  // namespace Bellhop::AnalyticsEvents
