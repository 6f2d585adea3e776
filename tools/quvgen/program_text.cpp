/*
 * Builds and rewrites the text of a generated program. Marks bracket the pieces that can be left
 * out, and unmarked strips them; site marks are filled in with texts given later. Small helpers
 * join declaration items and write Writeln and parallel-start statements.
 */
#include "program_text.hpp"

#include "sites.hpp"

namespace quvgen {

std::string openMark(int id) { return "\1" + std::to_string(id) + "\2"; }
const char* const kCloseMark = "\3";

// Counts depth, so a mark opened inside a skipped piece keeps skipping until its own close.
// Without {5}, the nested marks 5 ( 6 ( c ) d ) drop c and d together. The marks of kept pieces
// vanish, but their text stays.
std::string unmarked(const std::string& text, const std::set<int>& without)
{
    std::string out;
    int skipping = 0;  // depth of marks inside a left-out piece, 0 when writing
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\1') {
            const std::size_t end = text.find('\2', i);
            const int id = std::stoi(text.substr(i + 1, end - i - 1));
            i = end;
            if (skipping > 0 || without.count(id))
                ++skipping;
        } else if (c == '\3') {
            if (skipping > 0)
                --skipping;
        } else if (skipping == 0) {
            out += c;
        }
    }
    return out;
}

// Inserts the ; before each item's last character, its line break, on every item but the last.
// Items x and y, each ending in a break, give x; then a break, then y and its break.
std::string sectionItems(const std::vector<std::string>& texts)
{
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string t = texts[i];
        if (i + 1 < texts.size())
            t.insert(t.size() - 1, ";");
        out += t;
    }
    return out;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string letter(int i) { return std::string(1, static_cast<char>('a' + i % 26)); }

std::string writelnOf(const std::string& label, const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i ? ", " : "") + items[i];
    return "LB = " + label + " => Writeln(" + text + ");";
}

std::string pairStart(const std::string& a, const std::string& b, const std::string& h1, const std::string& h2,
                      const std::vector<std::string>& formals)
{
    return "|| [ " + a + "(%Chn/ " + h1 + "(" + b + ", *) | " + formals[0] + "(" + b + ", *); %Chn/ " + h2 + "(*, " + b +
           ") | " + formals[1] + "(*, " + b + ")); " + b + "(%Chn/ " + h1 + "(*, " + a + ") | " + formals[2] + "(*, " + a +
           "); %Chn/ " + h2 + "(" + a + ", *) | " + formals[3] + "(" + a + ", *)) ];";
}

std::string siteMark(int id) { return "\x0e" + std::to_string(id) + "\x0f"; }

// Replaces each site mark with put[id]. A mark whose id is past the end of put is dropped with
// nothing in its place.
std::string fillSites(const std::string& text, const std::vector<std::string>& put)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\x0e') {
            out += text[i];
            continue;
        }
        const std::size_t end = text.find('\x0f', i);
        const std::size_t id = std::stoul(text.substr(i + 1, end - i - 1));
        if (id < put.size())
            out += put[id];
        i = end;
    }
    return out;
}

}  // namespace quvgen
