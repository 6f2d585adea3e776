// The lexer's character source: the whole stream read into memory at once, so
// a character of lookahead is an index into it rather than a trip through the
// runtime's queue and the stream. It behaves as the runtime's CharBuffer does:
// characters as 0..255, EOF past the end however far one looks or consumes,
// and marks that rewind in nested pairs.
#ifndef QUV_LEXER_SOURCE_BUFFER_HPP
#define QUV_LEXER_SOURCE_BUFFER_HPP

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include <antlr/InputBuffer.hpp>

class SourceBuffer final : public antlr::InputBuffer {
public:
    explicit SourceBuffer(std::istream& in) : text(readAll(in)) {}

    void reset() override
    {
        InputBuffer::reset();
        position = 0;
    }
    // Holds `source` in place of the text read so far, from its start.
    void restart(std::string source)
    {
        text = std::move(source);
        reset();
    }
    // Holds no text from here on, and lets go of its block.
    void release()
    {
        std::string().swap(text);
        reset();
    }
    void consume() override { ++position; }
    void fill(unsigned int) override {}
    int getChar() override { return LA(1); }
    int LA(unsigned int i) override { return peek(i); }
    // The whole source, and how far into it the lexer has consumed.
    const std::string& contents() const { return text; }
    std::size_t offset() const { return position; }
    // Goes on reading from `at`, as if what lies before it had been consumed.
    void seek(std::size_t at) { position = at; }
    // LA without the virtual call, for a lexer that knows its buffer.
    int peek(unsigned int i) const
    {
        const std::size_t at = position + i - 1;
        return at < text.size() ? static_cast<unsigned char>(text[at]) : std::char_traits<char>::eof();
    }
    unsigned int mark() override
    {
        ++nMarkers;
        return static_cast<unsigned int>(position);
    }
    bool isMarked() const override { return nMarkers != 0; }
    void rewind(unsigned int mark) override
    {
        position = mark;
        --nMarkers;
    }
    unsigned int entries() const override
    {
        return position < text.size() ? static_cast<unsigned int>(text.size() - position) : 0;
    }

private:
    // Everything left in the stream's buffer, read in large pieces (not a
    // character at a time) and, like an istreambuf_iterator, without touching
    // the stream's state.
    static std::string readAll(std::istream& in)
    {
        std::string all;
        std::streambuf* source = in.rdbuf();
        if (!source) return all;
        // A stream over text in memory tells how much is left: the text is
        // then held in a block of its size, not in one that grew by doubling.
        const std::streamsize ahead = source->in_avail();
        if (ahead > 0) all.reserve(static_cast<std::size_t>(ahead));
        // On the heap: a job may run on a main thread with a small stack.
        std::vector<char> piece(1 << 16);
        for (;;) {
            const std::streamsize got = source->sgetn(piece.data(), static_cast<std::streamsize>(piece.size()));
            if (got <= 0) break;
            all.append(piece.data(), static_cast<std::size_t>(got));
        }
        return all;
    }

    std::string text;
    std::size_t position = 0;
};

// Holds the buffer of a lexer that is built over it: as a base listed before
// the lexer, it is made before the lexer and outlives it.
struct SourceBufferHolder {
    explicit SourceBufferHolder(std::istream& in) : sourceBuffer(in) {}
    SourceBuffer sourceBuffer;
};

#endif
