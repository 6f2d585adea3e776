// The text of a random program as it is written: marks around the pieces
// that can be left out, the items of a declaration section, and the small
// texts the pieces of kinds.cpp put together.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace quvgen {

// Marks in the text being written: "\1" ID "\2" before a piece that can be
// left out, "\3" after it.
std::string openMark(int id);
extern const char* const kCloseMark;

// The text without the marked pieces WITHOUT, and without the marks.
std::string unmarked(const std::string& text, const std::set<int>& without);

// The items of a declaration section, each ending in its line break, with
// the ";" that separates one from the next before that break.
std::string sectionItems(const std::vector<std::string>& texts);

// The String literal of S, which holds no quote, backslash or line end.
std::string quoted(const std::string& s);
// The I-th small letter, a to z and round again.
std::string letter(int i);
// The statement "LB = LABEL => Writeln(ITEMS);" of ITEMS, QUV/E texts.
std::string writelnOf(const std::string& label, const std::vector<std::string>& items);
// The parallel statement that starts the processes of controls A and B
// joined by two channels, named H1 and H2 there: A sends on its formal
// FORMALS[0] and receives on FORMALS[1]; B receives on FORMALS[2] and sends
// on FORMALS[3].
std::string pairStart(const std::string& a, const std::string& b, const std::string& h1, const std::string& h2,
                      const std::vector<std::string>& formals);

}  // namespace quvgen
