/*
 * Checks that StoreRows sorts by key rather than by insertion, so Money comes before ROOM_1 and
 * StackDone, and quotes strings but not integers.
 */
#include <gtest/gtest.h>

#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/DebugPanel.h"

namespace Velmor {
namespace {

TEST(DebugPanelTest, StoreRowsListEveryKeyInOrderWithStringsQuoted) {
    MemoryKeyValueStore store;
    store.SetInt("StackDone", -1);
    store.SetString("ROOM_1", "ROOM_1");
    store.SetInt("Money", 35);
    EXPECT_EQ(
        StoreRows(store),
        (std::vector<DebugRow>{{"Money", "35"}, {"ROOM_1", "\"ROOM_1\""}, {"StackDone", "-1"}}));
}

}  // namespace
}  // namespace Velmor
