// The random numbers of quvgen's programs and the spelling of keywords.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quvgen {

// splitmix64: the same numbers for a seed everywhere, unlike the standard
// library's distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 0x1234567ULL) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    const T& pick(const std::vector<T>& v) { return v[static_cast<std::size_t>(below(static_cast<int>(v.size())))]; }

private:
    std::uint64_t state_;
};

// WORD as written, in capitals or in lower case.
std::string keyword(Rng& rng, const char* word);

enum class Kind;
// The keyword of a basic kind, so written; Int for another kind.
std::string basicKeyword(Rng& rng, Kind k);

}  // namespace quvgen
