#pragma once
// Remembers which warnings were given, so a repeated mistake in data (an unknown parameter set every
// frame, an event calling a missing method every loop) logs one line instead of a flood.
// Repeated look-ups allocate nothing.
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace eng {

class WarnOnce {
public:
    // True the first time `name` is seen within `scope` (a controller, a clip, an animator).
    bool first(const void* scope, std::string_view name)
    {
        if (seen_.find(std::pair<const void*, std::string_view>(scope, name)) != seen_.end())
            return false;
        seen_.emplace(scope, std::string(name));
        return true;
    }
    void clear() { seen_.clear(); }

private:
    struct Less {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const
        {
            if (a.first != b.first)
                return std::less<const void*>()(a.first, b.first);
            return std::string_view(a.second) < std::string_view(b.second);
        }
    };
    std::set<std::pair<const void*, std::string>, Less> seen_;
};

} // namespace eng
