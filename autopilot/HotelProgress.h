#pragma once

#include <string>
#include <vector>

namespace Velmor {
class World;
}

namespace Bellhop {

// What the loaded hotel sells and what of it is owned: every guest room, the
// kitchen, the restroom, the hotel parts and whatever workers the scene
// places, read from the scene's buyables and the store's ownership keys. A
// scene with more buyables (workers added later) counts them without change.
struct HotelProgress {
    int roomsOwned = 0;
    int rooms = 0;
    int partsOpen = 0;
    int parts = 0;
    int workersHired = 0;
    int workers = 0;
    bool kitchen = false;
    bool hasKitchen = false;
    bool restroom = false;
    bool hasRestroom = false;
    // The names of what is still for sale, in the order read.
    std::vector<std::string> missing;

    // Everything that can be bought is owned (false for a scene with nothing to buy).
    bool Complete() const { return missing.empty() && rooms > 0; }
    // "rooms 5/13, parts 1/2, kitchen, restroom, workers 0/3".
    std::string Summary() const;

    static HotelProgress Read(Velmor::World& world);
};

}  // namespace Bellhop
