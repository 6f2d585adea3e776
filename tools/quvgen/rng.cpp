#include "rng.hpp"

namespace quvgen {

std::string keyword(Rng& rng, const char* word)
{
    // Keywords in one of their spellings.
    std::string w = word;
    switch (rng.below(3)) {
    case 0: return w;
    case 1: {
        std::string up;
        for (char c : w)
            up += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        return up;
    }
    default: {
        std::string low;
        for (char c : w)
            low += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return low;
    }
    }
}

}  // namespace quvgen
