#pragma once

#include <functional>
#include <string_view>

namespace Quorvel::Extensions {

// The framework's debug log hook. Messages carry rich-text colour tags
// ("<color=orange>...</color>") for a console that renders them. The shipped
// game drops them; a development build or a test may install a sink.
class LogExtensions {
public:
    using Sink = std::function<void(std::string_view)>;

    static void Log(std::string_view message);
    // Where Log sends messages from now on; an empty sink drops them (the default).
    static void SetSink(Sink sink);
};

}  // namespace Quorvel::Extensions
