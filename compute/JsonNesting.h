#pragma once
// The nesting of a JSON text, counted before it is parsed: nlohmann-json's parser recurses once per level, so a
// crafted file nested thousands deep must be refused before it reaches the parser.
#include <algorithm>
#include <string_view>

// Deepest nesting of arrays and objects outside strings; stops counting once it exceeds limit.
inline int JsonNestingDepth(std::string_view text, int limit)
{
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char ch : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (ch == '\\')
                escaped = true;
            else if (ch == '"')
                inString = false;
            continue;
        }
        if (ch == '"')
            inString = true;
        else if (ch == '{' || ch == '[') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit)
                return deepest;
        } else if (ch == '}' || ch == ']')
            --depth;
    }
    return deepest;
}
