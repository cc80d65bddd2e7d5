#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace Quorvel {

// List helpers. Random picks use the world's generator, so a seeded run repeats.
class CollectionExtensions {
public:
    // Appends while the list holds fewer than `maxCount`; otherwise shifts the
    // first `maxCount` elements down one (dropping the oldest) and puts `item`
    // at `maxCount - 1`, leaving any elements beyond as they are. Throws
    // std::out_of_range when `maxCount` is 0 or less and nothing was appended.
    template <class T>
    static void Push(std::vector<T>& list, T item, int maxCount) {
        if (static_cast<long long>(list.size()) < maxCount) {
            list.push_back(std::move(item));
            return;
        }
        if (maxCount <= 0)
            throw std::out_of_range("Push: maxCount " + std::to_string(maxCount) +
                                    " leaves no slot");
        for (int i = 1; i < maxCount; ++i)
            list[i - 1] = std::move(list[i]);
        list[maxCount - 1] = std::move(item);
    }

    // An element at a uniform index in [min, max), with max 0 meaning the
    // list's count and a max not above min giving min. Throws
    // std::out_of_range for an index outside the list (an empty list).
    template <class T>
    static T& GetRandom(std::vector<T>& list, int& index, int min, int max) {
        if (max == 0)
            max = static_cast<int>(list.size());
        index = Velmor::World::Current().GetRandom().Range(min, max);
        if (index < 0 || index >= static_cast<int>(list.size())) {
            throw std::out_of_range("GetRandom: index " + std::to_string(index) + " in a list of " +
                                    std::to_string(list.size()));
        }
        return list[static_cast<size_t>(index)];
    }
    template <class T>
    static T& GetRandom(std::vector<T>& list, int min, int max) {
        int index = 0;
        return GetRandom(list, index, min, max);
    }
    template <class T>
    static T& GetRandom(std::vector<T>& list) {
        return GetRandom(list, 0, 0);
    }
};

}  // namespace Quorvel
