// The names of a random program.
#include "generator.hpp"

namespace quvgen {

// A new name: now and then a word that C++ or the run-time library holds
// for itself, which the translation must keep apart from its own (none of
// them a word of QUV/E in any letter case; "main" is given to a
// procedure or a process now and then, apart from these).
std::string Generator::fresh(const char* prefix)
{
    static const std::vector<std::string> words = {
        "std", "new", "class", "this", "operator", "template", "printf", "local", "father", "errno",
        "NULL", "auto", "char", "double", "long", "short", "signed", "unsigned", "void", "volatile", "struct",
        "typedef", "namespace", "using", "public", "private", "friend", "virtual", "register", "switch", "case",
        "default", "goto", "sizeof", "static", "const", "inline", "for", "while", "do", "break", "continue",
        "try", "catch", "throw", "true", "false", "nullptr", "and", "or", "not", "xor", "compl", "CONTROL",
        "Channel", "quv_runtime", "cout", "endl", "size_t", "abs", "time", "exit_", "string_", "union_",
        "mutex", "thread", "assert", "EOF", "stdin", "stdout", "memcpy", "atoi", "rand", "signal",
        "ip", "call", "temp", "l", "t", "f", "p", "ch", "v", "local_type",
        // Names that "_" before them turns into a macro, a keyword or a library name of C++.
        "GNU_SOURCE", "LP64", "CONSOLE", "MBCS", "STDIO_H", "Complex", "Pragma", "Float32", "beginthread",
        "endthread", "tolower", "toupper",
        // Names that "_" before them turns into a name the link of a program brings.
        "start", "init", "fini", "edata", "end", "etext", "environ", "setjmp", "longjmp", "mcount", "flushlbf",
        "res", "obstack", "rtld_global", "r_debug", "sys_nerr"};
    // The beginnings of the translation's own names, each with the kinds
    // of name (by the prefixes here) whose translation it begins: put
    // before a name of such a kind drawn earlier, it makes the name the
    // translation once gave that one (t_T1 for a type T1, proc_p8_0 for a
    // procedure p8, u_t_T1 for the escaped t_T1).
    static const std::vector<std::pair<std::string, std::vector<std::string>>> prefixes = {
        {"t_", {"T", "Node"}}, {"f_", {"f"}},     {"class_", {"pk", "ag"}}, {"l_", {}},
        {"proc_", {"p", "q"}}, {"pros_", {"w"}},  {"next_temp_", {}},       {"d_", {"a"}},
        {"dt_", {"a"}},        {"do_", {"a"}},    {"p_", {"v", "a", "g"}},  {"i_", {}},
        {"u_", {"u_"}},        {"ch_", {"n"}},    {"global_instance_of_", {"pk", "ag"}}};
    if (keywords_ && rng_.chance(4)) {
        const std::string& w = rng_.pick(words);
        if (usedWords_.insert(w).second)
            return w;
    }
    if (keywords_ && !drawn_.empty() && rng_.chance(8)) {
        const auto& p = rng_.pick(prefixes);
        std::vector<std::string> bases;
        for (const std::string& kind : p.second)
            bases.insert(bases.end(), drawn_[kind].begin(), drawn_[kind].end());
        if (bases.empty())
            for (const auto& kind : drawn_)
                bases.insert(bases.end(), kind.second.begin(), kind.second.end());
        std::string name = p.first + (p.first == "next_temp_" ? std::to_string(1 + rng_.below(4)) : rng_.pick(bases));
        if (p.first == "proc_" || p.first == "pros_")
            name += "_" + std::to_string(rng_.below(3));
        if (usedWords_.insert(name).second) {
            drawn_["u_"].push_back(name);
            return name;
        }
    }
    std::vector<std::string>& kind = drawn_[prefix];
    kind.push_back(prefix + std::to_string(++names_));
    return kind.back();
}

}  // namespace quvgen
