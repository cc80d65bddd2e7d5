#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Velmor {

// A scene, template or build-list file that cannot be used. what() is one line
// naming the file, the object path and the field (when there is one) and what
// to fix, with control characters escaped (PrintableText) and the path and
// field cut to kShownLength characters, e.g.
//   content/scenes/hotel.json: object "Hotel/Hall/Desk", field "Rigidbody.mass": expected a number,
//   not "heavy"
// At most this many characters of a value taken from a file go into a message.
inline constexpr std::size_t kShownLength = 60;

// `text` from a file as a message shows it: quoted, cut to kShownLength
// characters with "..." after the closing quote when it was longer.
std::string ShownText(std::string_view text);

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string objectPath, std::string field, std::string problem);

    const std::string& File() const { return _file; }
    const std::string& ObjectPath() const { return _objectPath; }
    const std::string& Field() const { return _field; }
    const std::string& Problem() const { return _problem; }

private:
    std::string _file;
    std::string _objectPath;
    std::string _field;
    std::string _problem;
};

}  // namespace Velmor
