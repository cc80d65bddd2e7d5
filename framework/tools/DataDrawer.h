#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace Quorvel::Tools {

// Shows a live record to a developer. The drawer only holds the record and
// lists its fields as text; the window's debug view draws the lines.
template <class T>
class DataDrawer : public Velmor::Component {
public:
    using Line = std::pair<std::string, std::string>;

    void SetData(std::shared_ptr<T> data) { _data = std::move(data); }
    const std::shared_ptr<T>& Data() const { return _data; }

    // Field name and value, in the record's order; empty without a record.
    std::vector<Line> Lines() const { return _data ? Describe(*_data) : std::vector<Line>{}; }

protected:
    virtual std::vector<Line> Describe(const T& data) const = 0;

private:
    std::shared_ptr<T> _data;
};

}  // namespace Quorvel::Tools
