// A list of names that share a type (x, y : record(...)) gives each name a
// copy of the type, and nested lists copy the copies: a mistake inside such a
// type is still one mistake, with one diagnostic in quvdump's list and in the
// ".err" file, at any depth of lists, wherever the list stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "walk_helpers.hpp"

namespace {

// A mistake inside a type: where it is reported, as an offset into the type's text.
struct Mistake {
    int kind;
    int number;
    size_t offset;
};

struct Row {
    const char* what;
    std::string type;  // the type at the bottom of the lists
    std::vector<Mistake> mistakes;
};

// Where the outermost list of two names stands: the text before and after its
// type. The program declares the variable v, which a type may name by mistake.
struct Context {
    const char* what;
    std::string before, after;
};

// `type` inside `lists` lists of two names of its own.
std::string nested(const std::string& type, int lists)
{
    std::string text = type;
    for (int i = 0; i < lists; ++i)
        text = "record(x, y : " + text + ")";
    return text;
}

size_t countOf(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

TEST(TypeCopies, AMistakeInsideListsOfNamesIsReportedOnce)
{
    const std::string body = " %Stm [ LB = s => $OLB = RETURN ] ";
    const std::vector<Context> contexts = {
        {"a field list", "%Prog p == [ ] [ %Var [ v : Int; r : record(u, w : ", ") ] [" + body + "] ]."},
        {"a %Var list", "%Prog p == [ ] [ %Var [ v : Int; u, w : ", " ] [" + body + "] ]."},
        {"a %Loc list", "%Prog p == [ ] [ %Var [ v : Int ] [ %Loc [ u, w : ", " ]" + body + "] ]."},
        {"a parameter list", "%Prog p == [ ] [ %Var [ v : Int ] %Proc [ f(%Inp/ u, w : ",
         ") == [" + body + "] ] [" + body + "] ]."},
    };
    const std::vector<Row> rows = {
        {"a field declared twice", "record(a, a : Int)", {{3, 15, 10}}},
        {"an unknown type", "record(a : Money)", {{3, 11, 11}}},
        {"a union that holds a String", "union(a : String; b : Int)", {{3, 15, 0}}},
        {"a union that holds a record with a String", "union(a : record(s : String))", {{3, 15, 0}}},
        {"a variable named as a type", "record(a : v)", {{3, 13, 11}}},
        {"an array size past Integer", "array(Int; 99999999999)", {{3, 15, 11}}},
        // Distinct mistakes keep a diagnostic each, in the order of the source.
        {"two mistakes in one type", "record(a, a : Int; b : v)", {{3, 15, 10}, {3, 13, 23}}},
    };
    // Up to ten lists deep, the context's list included: a type copied 1,024 times.
    for (const Context& context : contexts) {
        for (const Row& row : rows) {
            for (int lists : {0, 1, 3, 9}) {
                SCOPED_TRACE(std::string(row.what) + " in " + context.what + " with " + std::to_string(lists) +
                             " lists inside it");
                const std::string source = context.before + nested(row.type, lists) + context.after;
                const size_t typeColumn = context.before.size() + lists * std::string("record(x, y : ").size() + 1;
                Translation t = translate("t", source);
                std::string expected;
                for (const Mistake& m : row.mistakes)
                    expected += "diag " + std::to_string(m.kind) + " " + std::to_string(m.number) + " 1:" +
                                std::to_string(typeColumn + m.offset) + " type\n";
                EXPECT_EQ(t.diagLines, expected);
                EXPECT_EQ(countOf(t.err, "t.e, "), row.mistakes.size()) << t.err;
            }
        }
    }
}

// A copy may meet what an earlier copy did not: the list's own first name
// hides the type its later copies name. That mistake is reported, once.
TEST(TypeCopies, AMistakeOnlyALaterCopyMeetsIsReportedOnce)
{
    const std::string body = " %Stm [ LB = s => $OLB = RETURN ] ] ].";
    const struct {
        const char* what;
        std::string source;
        std::string diagLines;
    } rows[] = {
        {"a name list", "%Prog p == [ ] [ %Type [ T = Int ] [ %Loc [ T, y, z : T ]" + body,
         "diag 3 13 1:55 type\n"},
        {"a type inside the list's type",
         "%Prog p == [ ] [ %Type [ T = Int ] [ %Loc [ T, y, z : record(x, y : record(a : T)) ]" + body,
         "diag 3 13 1:80 type\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(translate("t", row.source).diagLines, row.diagLines);
    }
}

}  // namespace
