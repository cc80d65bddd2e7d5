#pragma once

#include <cstddef>
#include <string>

namespace Velmor {

// Where an authored value was written, for the messages of ContentError.
struct ValueSite {
    std::string file;
    std::string objectPath;
    std::string field;  // "Type.field", with "[i]" for array elements

    // The site of element `index` of this field's array.
    ValueSite Element(std::size_t index) const {
        ValueSite element = *this;
        // Appended piecewise: GCC 12 misreads `+=` of a concatenation (-Wrestrict).
        element.field.append("[").append(std::to_string(index)).append("]");
        return element;
    }
};

}  // namespace Velmor
