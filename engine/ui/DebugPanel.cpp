/*
 * Gives a panel its default title and turns a key-value store into rows of text.
 */
#include "engine/ui/DebugPanel.h"

#include "engine/core/GameObject.h"
#include "engine/storage/KeyValueStore.h"

namespace Velmor {

std::string DebugPanel::Title() const {
    return GetGameObject().Name();
}

std::vector<DebugRow> StoreRows(const KeyValueStore& store) {
    std::vector<DebugRow> rows;
    for (const std::string& key : store.Keys()) {
        // A key without a value gives no row; the quotes tell the string "5" from the integer 5.
        if (const std::optional<KeyValueStore::Value> value = store.Get(key)) {
            rows.push_back({key, value->isString ? '"' + value->stringValue + '"'
                                                 : std::to_string(value->intValue)});
        }
    }
    return rows;
}

}  // namespace Velmor
