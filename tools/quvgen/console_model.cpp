/*
 * Models a character stream read from a string, with a string of put-back characters that peek and
 * bump drain from the back before advancing through the data. Formatted reads go through sentry,
 * which fails on a bad stream and skips blanks. readInt, readFloat and readWord then take one
 * token, and set atEnd_ when the token runs to the end of the data. get takes one raw character.
 * putBack clears both flags and pushes a character, so a failed or ended stream reads again.
 */
#include "console_model.hpp"

#include "program_model.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace quvgen {

namespace {
// The blanks of the "C" locale, which a formatted read skips and a word ends at.
bool blank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool digit(int c)
{
    return c >= '0' && c <= '9';
}
}  // namespace

int Console::peek() const
{
    if (!pushed_.empty())
        return static_cast<unsigned char>(pushed_.back());
    // The cast to unsigned char keeps bytes above 127 distinct from kEnd, which is -1.
    return pos_ < data_.size() ? static_cast<unsigned char>(data_[pos_]) : kEnd;
}

int Console::bump()
{
    const int c = peek();
    // At the end nothing moves, so repeated bumps keep returning kEnd.
    if (!pushed_.empty())
        pushed_.pop_back();
    else if (c != kEnd)
        ++pos_;
    return c;
}

bool Console::sentry()
{
    if (!good()) {
        failed_ = true;
        return false;
    }
    while (blank(peek()))
        bump();
    // Data of only blanks, such as "  ", sets both flags and leaves the target untouched.
    if (peek() == kEnd) {
        atEnd_ = failed_ = true;
        return false;
    }
    return true;
}

void Console::read(Value& target)
{
    switch (target.kind) {
    case Kind::Int: return readInt(target);
    case Kind::Float: return readFloat(target);
    case Kind::String: return readWord(target);
    default: break;
    }
    throw std::logic_error("quvgen: a read into a value that is no number or word");
}

// As the library takes an Int: a sign, then decimal digits (leading zeros
// among them), up to the first character that is none.
void Console::readInt(Value& target)
{
    if (!sentry())
        return;
    bool negative = false;
    if (peek() == '+' || peek() == '-')
        negative = bump() == '-';
    std::int64_t v = 0;
    bool digits = false;
    while (digit(peek())) {
        digits = true;
        v = v * 10 + (bump() - '0');
        // The bound is checked before the sign is applied so that "-2147483648" still fits;
        // "2147483649" throws on its last digit, which also keeps v from overflowing.
        if (v > 2147483648LL)
            throw Unpredictable{"an Int read beyond its range"};
    }
    // This is set even after a good read that ends at the data's end, so the next read fails.
    atEnd_ = peek() == kEnd;
    if (!digits) {
        failed_ = true;
        // Any lone sign has already been consumed here.
        store(target, intValue(0));
        return;
    }
    v = negative ? -v : v;
    if (v > 2147483647LL)
        throw Unpredictable{"an Int read beyond its range"};
    store(target, intValue(static_cast<std::int32_t>(v)));
}

// As the library takes a Float: a sign, digits with one decimal point among
// them, converted as strtof converts them.
void Console::readFloat(Value& target)
{
    if (!sentry())
        return;
    std::string text;
    if (peek() == '+' || peek() == '-')
        text += static_cast<char>(bump());
    bool mantissa = false, point = false;
    for (;;) {
        const int c = peek();
        // A second point ends the token: "1.2.3" reads "1.2" and leaves ".3".
        if (c == '.' && !point) {
            point = true;
        } else if (digit(c)) {
            mantissa = true;
        } else if ((c == 'e' || c == 'E') && mantissa) {
            throw Unpredictable{"a Float read with an exponent"};
        } else {
            break;
        }
        text += static_cast<char>(bump());
    }
    atEnd_ = peek() == kEnd;
    if (!mantissa) {
        failed_ = true;
        store(target, floatValue(0));
        return;
    }
    const float v = std::strtof(text.c_str(), nullptr);
    if (!std::isfinite(v) || std::fabs(v) > 1e30f)
        throw Unpredictable{"a Float read beyond its range"};
    store(target, floatValue(v));
}

void Console::readWord(Value& target)
{
    if (!sentry())
        return;
    std::string word;
    while (peek() != kEnd && !blank(peek()))
        word += static_cast<char>(bump());
    atEnd_ = peek() == kEnd;
    store(target, stringValue(word));
}

void Console::get(Value& target)
{
    if (!good()) {
        failed_ = true;
        return;
    }
    const int c = bump();
    if (c == kEnd) {
        atEnd_ = failed_ = true;
        return;
    }
    store(target, stringValue(std::string(1, static_cast<char>(c))));
}

void Console::putBack(const Value& source)
{
    // An empty String puts back its terminating NUL.
    const char c = known(source).s.empty() ? '\0' : source.s[0];
    failed_ = atEnd_ = false;
    pushed_ += c;
}

}  // namespace quvgen
