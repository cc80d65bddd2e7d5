#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/DebugPanel.h"

namespace Quorvel::Tools {

// Shows a live record to a developer. The drawer only holds the record and
// lists its fields as text; the window's debug view (F3 under --dev) draws
// them as a panel titled with the drawer object's name.
template <class T>
class DataDrawer : public Velmor::DebugPanel {
public:
    using Line = std::pair<std::string, std::string>;

    void SetData(std::shared_ptr<T> data) { _data = std::move(data); }
    const std::shared_ptr<T>& Data() const { return _data; }

    // Field name and value, in the record's order; empty without a record.
    std::vector<Line> Lines() const { return _data ? Describe(*_data) : std::vector<Line>{}; }

    std::vector<Velmor::DebugRow> Rows() const override {
        std::vector<Velmor::DebugRow> rows;
        for (auto& [name, value] : Lines())
            rows.push_back({std::move(name), std::move(value)});
        return rows;
    }

protected:
    virtual std::vector<Line> Describe(const T& data) const = 0;

private:
    std::shared_ptr<T> _data;
};

}  // namespace Quorvel::Tools
