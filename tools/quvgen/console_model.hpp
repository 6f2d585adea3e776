// Standard input, or a file, as a translated program reads it: std::cin over
// the C library's stdin, or a file variable's stream, as the translation's
// Read and Fread (operator>> into each item), Getchar and Getc (get) and
// Ungetchar and Ungetc (the state cleared, then putback) use it. A read that
// finds the stream failed or at its end fails and leaves its target as it
// was; a number read that finds no digit gives 0 and fails the stream; a
// failed stream fails every read after it until a character is put back. Any
// number of characters can be put back; the last one put back is read first.
//
// What the model does not follow (an exponent in a Float, an Int beyond its
// range) is Unpredictable.
#pragma once

#include <cstddef>
#include <string>

namespace quvgen {

struct Value;

class Console {
public:
    explicit Console(std::string data = "") : data_(std::move(data)) {}
    // Read of one item: an Int, a Float or a String (a word).
    void read(Value& target);
    // Getchar: the next character, blanks and line ends included, into a String.
    void get(Value& target);
    // Ungetchar: the stream's state is cleared and the first character of
    // SOURCE, a String, is read next.
    void putBack(const Value& source);
    // Feof of a file that is open: a read met the end or failed.
    bool endOrFailed() const { return failed_ || atEnd_; }
    // The characters still to read, those put back first.
    std::string rest() const { return std::string(pushed_.rbegin(), pushed_.rend()) + data_.substr(pos_); }

private:
    static constexpr int kEnd = -1;
    int peek() const;
    int bump();
    // The sentry of a formatted read: false, and the stream failed, when it
    // was not good or nothing but blanks follow.
    bool sentry();
    void readInt(Value& target);
    void readFloat(Value& target);
    void readWord(Value& target);
    bool good() const { return !failed_ && !atEnd_; }
    std::string data_;
    std::size_t pos_ = 0;
    std::string pushed_;  // the characters put back, the one read next last
    bool failed_ = false, atEnd_ = false;
};

}  // namespace quvgen
