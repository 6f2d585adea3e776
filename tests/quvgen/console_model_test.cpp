// quvgen's model of standard input and of a file against the library itself:
// the same input read by the same steps, through an istream over a C stdio
// file as std::cin is (a tmpfile in place of stdin), and through a file
// variable of the run-time library, with the translation's code for each
// built-in: Read and Fread are operator>>, Getchar and Getc get(), Ungetchar
// and Ungetc clear the state and put the character back, Feof is the file's
// eof().
#include <gtest/gtest.h>

#include <cstdio>
#include <ext/stdio_sync_filebuf.h>
#include <fstream>
#include <istream>
#include <sstream>
#include <string>

#include "console_model.hpp"
#include "program_model.hpp"
#include "quv.hpp"
#include "tool_run.hpp"

namespace {

using quvgen::Console;
using quvgen::Value;

// Steps: 'i', 'f', 'w' read an Int, a Float, a word; 'g' is Getchar into the
// character; 'p' puts back the character's first one, 'q' the word's, 'x' an
// X, which no input holds; 'e' asks whether the stream met its end or failed
// (Feof of a file). After each step, the four values and that answer as one
// line.
template <class Stream, class Ended>
std::string steps(Stream& in, const std::string& steps, Ended ended)
{
    int number = 7;
    float real = 0.5f;
    std::string word = "none", character = "";
    std::ostringstream out;
    for (char step : steps) {
        bool asked = false;
        switch (step) {
        case 'i': in >> number; break;
        case 'f': in >> real; break;
        case 'w': in >> word; break;
        case 'g': {
            char c;
            if (in.get(c))
                character = c;
            break;
        }
        case 'e': asked = true; break;
        default: {
            const char c = step == 'x' ? 'X' : (step == 'p' ? character : word)[0];
            in.clear(in.rdstate() & ~(std::ios::eofbit | std::ios::failbit));
            in.putback(c);
            break;
        }
        }
        out << number << ' ' << real << " [" << word << "] [" << character << "]" << (asked && ended(in) ? " end" : "")
            << "\n";
    }
    return out.str();
}

std::string library(const std::string& input, const std::string& steps)
{
    std::FILE* file = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), file);
    std::rewind(file);
    __gnu_cxx::stdio_sync_filebuf<char> buffer(file);
    std::istream in(&buffer);
    const std::string out = ::steps(in, steps, [](std::istream& s) { return s.eof() || s.fail(); });
    std::fclose(file);
    return out;
}

// The same through a file variable of the run-time library, as Fopen opens
// it, the input written to a file in FOLDER.
std::string libraryFile(const TempFolder& folder, const std::string& input, const std::string& steps)
{
    std::ofstream(folder / "in.txt", std::ios::binary | std::ios::trunc) << input;
    STREAM file;
    file.open(folder / "in.txt");
    return ::steps(file, steps, [](STREAM& s) { return s.eof(); });
}

// The same through the model; empty when it cannot tell.
std::string model(const std::string& input, const std::string& steps)
{
    Console in(input);
    Value number = quvgen::intValue(7), real = quvgen::floatValue(0.5f);
    Value word = quvgen::stringValue("none"), character = quvgen::stringValue("");
    std::string out;
    try {
        for (char step : steps) {
            switch (step) {
            case 'i': in.read(number); break;
            case 'f': in.read(real); break;
            case 'w': in.read(word); break;
            case 'g': in.get(character); break;
            case 'e': break;
            default: in.putBack(step == 'x' ? quvgen::stringValue("X") : step == 'p' ? character : word); break;
            }
            out += quvgen::shown(number) + " " + quvgen::shown(real) + " [" + word.s + "] [" + character.s + "]" +
                   (step == 'e' && in.endOrFailed() ? " end" : "") + "\n";
        }
    } catch (const quvgen::Unpredictable&) {
        return "";
    }
    return out;
}

struct Reading {
    const char* input;
    const char* steps;
};

const Reading readings[] = {
    {"12 3.5 abc\n", "ifw"},
    {"  -7\t+8\n\n009", "iiig"},           // signs, leading zeros, the end after a number
    {"12abc 7.", "iwf"},                   // a word straight after a number; a Float ending in its point
    {".5 - x", "ffi"},                     // a sign without digits gives 0 and fails every read after it
    {"abc 5", "iiwpgi"},                   // a put-back clears the failure
    {"x", "ggpggg"},                       // Getchar at the end keeps the character; one put back is read again
    {"1.2.3 4", "fffi"},                   // a second point ends a Float
    {"", "iwgqwg"},                        // at the end from the start; the word's first character put back
    {"a\tb\n", "gggggg"},                  // blanks and line ends are characters too
    {"3 \n", "ggpi"},                      // a character looked at and put back, then read as a number
    {"ab", "xxegeggxe"},                   // others put back in a row before the first read
    {"abc", "ggxpxgggge"},                 // in the middle, among them the one read
    {"ab", "ggegegxexgegee"},              // the end: not yet after the last, then after a read met it, not after a put-back
    {"ab cd", "wxewe"},                    // a word read to the end, another taken back and read with it
    {"q", "gxxxxxxxxxxxxxxxxxxxggggggggggggggggggggge"},  // more than a file's first room for them
};

TEST(ConsoleModel, ReadsAsTheLibraryDoes)
{
    const TempFolder folder("consolemodel");
    for (const Reading& r : readings) {
        SCOPED_TRACE(std::string("input \"") + r.input + "\", steps " + r.steps);
        const std::string expected = library(r.input, r.steps);
        EXPECT_EQ(model(r.input, r.steps), expected);
        EXPECT_EQ(libraryFile(folder, r.input, r.steps), expected);
    }
}

// Inputs and steps drawn from a fixed seed: wherever the model tells the
// values, they are the library's; it tells most of them.
TEST(ConsoleModel, DrawnReadsAsTheLibraryDoes)
{
    const std::string alphabet = " \t\n0123456789.-+abxz";
    const std::string kinds = "ifwgpqxe";
    unsigned state = 20240611;
    auto below = [&](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    const TempFolder folder("consolemodel");
    int told = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string input, steps;
        for (unsigned n = below(16); n > 0; --n)
            input += alphabet[below(static_cast<unsigned>(alphabet.size()))];
        for (unsigned n = 1 + below(8); n > 0; --n)
            steps += kinds[below(static_cast<unsigned>(kinds.size()))];
        const std::string predicted = model(input, steps);
        if (predicted.empty())
            continue;
        ++told;
        ASSERT_EQ(predicted, library(input, steps)) << "input \"" << input << "\", steps " << steps;
        ASSERT_EQ(predicted, libraryFile(folder, input, steps)) << "a file, input \"" << input << "\", steps " << steps;
    }
    EXPECT_GT(told, 1000);
}

}  // namespace
