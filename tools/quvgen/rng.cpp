/*
 * Spells keywords at random; each call of keyword makes exactly one draw, so the draw sequence
 * advances alike whatever spelling comes out.
 */
#include "rng.hpp"

#include "program_model.hpp"

namespace quvgen {

std::string keyword(Rng& rng, const char* word)
{
    // Keywords in one of their spellings.
    std::string w = word;
    switch (rng.below(3)) {
    case 0: return w;
    case 1: {
        std::string up;
        // Subtracting 32 raises an ASCII lower-case letter, so case 1 turns "Int" into "INT".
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

std::string basicKeyword(Rng& rng, Kind k)
{
    switch (k) {
    case Kind::Int: return keyword(rng, "Int");
    case Kind::Float: return keyword(rng, "Float");
    case Kind::String: return keyword(rng, "String");
    case Kind::Bool: return keyword(rng, "Bool");
    case Kind::Logic: return keyword(rng, "Logic");
    // A kind outside the five returns here without a draw.
    default: return "Int";
    }
}

}  // namespace quvgen
