// v = v + ... beside every kind of equation, every built-in and procedure
// called for a value and every channel equation: each program prints what
// evaluating all equations of an action first and committing them after
// gives, and v is appended in place exactly where nothing can tell it apart.
#include <gtest/gtest.h>

#include <sstream>

#include "tool_run.hpp"
#include "walk_helpers.hpp"

namespace {

// "@" in a step stands for the row's own String, "#" for the step's label.
std::string filled(std::string text, const std::string& variable, const std::string& label)
{
    for (size_t at = text.find_first_of("@#"); at != std::string::npos; at = text.find_first_of("@#", at)) {
        const std::string& by = text[at] == '@' ? variable : label;
        text.replace(at, 1, by);
        at += by.size();
    }
    return text;
}

// How often the translation appends to the C++ variable in place.
int appendsTo(const std::string& cpp, const std::string& variable)
{
    std::istringstream lines(cpp);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.rfind(variable + " += _next_temp_", 0) == 0;
    return count;
}

struct AppendRow {
    const char* what;
    std::vector<std::string> steps;  // run with @ = "a", t = "t", u = "u", k = 0
    std::string printed;
    bool inPlace;
};

// Each row's steps in the main body, on a String of its own (s1, s2, ...);
// a file words.txt holding "word more" is open as f, and standard input
// holds "hello there".
std::string mainBodyProgram(const std::vector<AppendRow>& rows)
{
    std::vector<std::string> strings, steps = {"Fopen(f, \"words.txt\")", "Fwriteln(f, \"word more\")", "Fclose(f)",
                                               "Fopen(f, \"words.txt\")"};
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string s = "s" + std::to_string(i + 1);
        strings.push_back(s);
        steps.push_back("$O " + s + " = \"a\" ^ $O t = \"t\" ^ $O u = \"u\" ^ $O k = 0 ^ $OLB = NEXT");
        for (const std::string& step : rows[i].steps)
            steps.push_back(filled(step, s, "r" + std::to_string(steps.size())));
    }
    const std::string body = labelledSteps(steps);
    return "%Prog appends == [ ] [ %Var [ g : String ] "
           "%Proc [ put(%Iop/ r : String) == [ %Stm [ LB = p1 => $O r = \"P\" ^ $OLB = RETURN ] ]; "
           "putg( ) == [ %Stm [ LB = q1 => $O g = \"G\" ^ $OLB = RETURN ] ] ] "
           "%Pros [ idle( ) == [ %Stm [ LB = i1 => $OLB = STOP ] ] ] "
           "[ %Loc [ " + joined(strings, ", ") + ", t, u : String; k : Int; b : Bool; f, h : Stream; c : NM; "
           "e : Array(String; 2) ] %Stm [ " + body + "LB = fin => $OLB = RETURN ] ] ].";
}

// Within one action, whatever else writes @ writes it during the evaluations
// (a value call) or in the commits before or after @'s own: the append must
// give what the copy of @ + "x", taken before, gives.
TEST(AppendsTest, BesideEveryEquationAndValueCall)
{
    const std::string then = " ^ $OLB = NEXT";
    const std::vector<AppendRow> rows = {
        {"alone", {"$O @ = @ + \"x\"" + then, "Writeln(@)"}, "ax\n", true},
        {"beside an assignment that reads it",
         {"$O @ = @ + \"x\" + \"y\" ^ $O t = @ + t" + then, "Writeln(@, \" \", t)"}, "axy at\n", true},
        {"before another write of it", {"$O @ = @ + \"x\" ^ $O @ = \"q\"" + then, "Writeln(@)"}, "q\n", false},
        {"after another write of it", {"$O @ = \"q\" ^ $O @ = @ + \"x\"" + then, "Writeln(@)"}, "ax\n", false},
        {"beside a new declaration", {"$O NewDec (@d : Int) ^ $O @ = @ + \"x\"" + then, "Writeln(@)"}, "ax\n", false},
        {"beside a control binding", {"$O c == idle ^ $O @ = @ + \"x\"" + then, "Writeln(@)"}, "ax\n", true},
        {"beside a deletion", {"$O Delete(c) ^ $O @ = @ + \"x\"" + then, "Writeln(@)"}, "ax\n", true},
        {"in a sequence", {">> [ $O @ = @ + \"x\"; $O t = @ ]" + then, "Writeln(@, \" \", t)"}, "ax a\n", false},
        {"beside a sequence",
         {"$O @ = @ + \"x\" ^ >> [ $O t = @; $O u = t ]" + then, "Writeln(@, \" \", t, \" \", u)"}, "ax a t\n", false},
        {"beside a write of an element", {"$O e[0] = @ ^ $O @ = @ + \"x\"" + then, "Writeln(@, \" \", e[0])"},
         "ax a\n", false},
        {"beside a procedure that writes it through a reference",
         {"$O @ = @ + \"x\" ^ $O k = ?1 : put(%Iop/ @ | r)" + then, "Writeln(@, \" \", k)"}, "ax 1\n", false},
        {"beside a procedure that writes another variable",
         {"$O @ = @ + \"x\" ^ $O k = ?2 : putg( )" + then, "Writeln(@, \" \", k, \" \", g)"}, "ax 2 G\n", false},
        {"beside Itoc into it", {"$O @ = @ + \"x\" ^ $O k = ?1 : itoc(66, @)" + then, "Writeln(@, \" \", k)"},
         "ax 1\n", false},
        {"beside Itoc into another", {"$O @ = @ + \"x\" ^ $O k = ?1 : itoc(66, t)" + then, "Writeln(@, \" \", t)"},
         "ax B\n", true},
        // The index is computed at the element's commit, which comes before @'s.
        {"after Itoc into it in the index of another target",
         {"$O e[?1 : itoc(66, @)] = \"q\" ^ $O @ = @ + \"x\"" + then, "Writeln(@, \" \", e[1])"}, "ax q\n", false},
        {"beside Read into it", {"$O @ = @ + \"x\" ^ $O k = ?1 : read(@)" + then, "Writeln(@)"}, "ax\n", false},
        {"beside Getchar into it", {"$O @ = @ + \"x\" ^ $O k = ?1 : getchar(@)" + then, "Writeln(@)"}, "ax\n", false},
        {"beside Fread into it", {"$O @ = @ + \"x\" ^ $O k = ?1 : fread(f, @)" + then, "Writeln(@)"}, "ax\n", false},
        {"beside Getc into it", {"$O @ = @ + \"x\" ^ $O k = ?1 : getc(f, @)" + then, "Writeln(@)"}, "ax\n", false},
        {"beside Strlen into it", {"$O @ = @ + \"x\" ^ $O k = ?1 : strlen(@, \"four\")" + then, "Writeln(@)"},
         "ax\n", false},
        {"beside Strlen into another",
         {"$O @ = @ + \"x\" ^ $O t = ?\"n\" : strlen(k, \"four\")" + then, "Writeln(@, \" \", k, t)"}, "ax 4n\n",
         true},
        // "word" and "m" are read: the file is not at its end.
        {"beside Feof", {"$O @ = @ + \"x\" ^ $O k = ?1 : feof(f, b)" + then, "Writeln(@, \" \", b)"}, "ax 0\n", true},
        {"beside Ungetc of it",
         {"$O @ = @ + \"x\" ^ $O k = ?1 : ungetc(f, @)" + then, "Getc(f, t)", "Writeln(@, \" \", t)"}, "ax a\n",
         true},
        {"beside Ungetchar of it",
         {"$O @ = @ + \"x\" ^ $O k = ?1 : ungetchar(@)" + then, "Getchar(t)", "Writeln(@, \" \", t)"}, "ax a\n",
         true},
        {"beside Write of it", {"$O @ = @ + \"x\" ^ $O k = ?1 : write(@, \"-\")" + then, "Writeln(@)"}, "a-ax\n",
         true},
        {"beside Writeln of it", {"$O @ = @ + \"x\" ^ $O k = ?1 : writeln(@)" + then, "Writeln(@)"}, "a\nax\n",
         true},
        {"beside Fopen", {"$O @ = @ + \"x\" ^ $O k = ?1 : fopen(h, \"h.txt\")" + then, "Writeln(@)"}, "ax\n", true},
        {"beside Fwrite of it", {"$O @ = @ + \"x\" ^ $O k = ?1 : fwrite(h, @)" + then, "Writeln(@)"}, "ax\n", true},
        {"beside Fwriteln", {"$O @ = @ + \"x\" ^ $O k = ?1 : fwriteln(h, @ + \"z\")" + then, "Writeln(@)"}, "ax\n",
         true},
        {"beside QuvEof", {"$O @ = @ + \"x\" ^ $O k = ?1 : quveof(h, \"END\")" + then, "Writeln(@)"}, "ax\n", true},
        {"beside Fclose", {"$O @ = @ + \"x\" ^ $O k = ?1 : fclose(h)" + then, "Writeln(@)"}, "ax\n", true},
        {"what the value calls wrote", {"Fopen(h, \"h.txt\")", "Fread(h, t, u)", "Fclose(h)", "Writeln(t, \" \", u)"},
         "aaz END\n", false},
        // Each round's commit copies what its evaluation made over what Itoc wrote.
        {"in a wait beside Itoc into it",
         {"$O ( $O @ = @ + \"x\" ^ $O k = ?k + 1 : itoc(66, @) ^ ^ LB = # ) $U ( k >= 2 ^ $OLB = EXIT",
          "Writeln(@, \" \", k)"},
         "axx 2\n", false},
        {"in a wait", {"$O ( $O @ = @ + \"x\" ^ $O k = k + 1 ^ ^ LB = # ) $U ( k >= 3 ^ $OLB = EXIT", "Writeln(@)"},
         "axxx\n", true},
    };
    const std::string source = mainBodyProgram(rows);
    Translation t = translate("appends", source);
    ASSERT_EQ(t.diagLines, "") << source;
    std::string expected;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        expected += rows[i].printed;
        EXPECT_EQ(appendsTo(t.cpp, "_s" + std::to_string(i + 1)) > 0, rows[i].inPlace);
    }
    ProgramRun run = buildAndRun(t, "appends", "", "hello there\n");
    ASSERT_EQ(run.compilerOutput, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, expected);
}

struct ChannelRow {
    const char* what;
    bool shared;                     // @ is a %Var of the program, else a local of the writer
    std::vector<std::string> writer;  // @ starts as "o" for the main body's Writeln(@), "w" for a local
    std::vector<std::string> other;   // the other process, joined to the writer by go and back
    std::string printed;             // by the processes, then by the main body
    bool inPlace;
};

// Each row runs a writer and another process, joined by two channels of
// Strings, in a parallel statement of its own; the main body then prints a
// shared @.
std::string channelProgram(const std::string& style, const std::vector<ChannelRow>& rows,
                           const std::string& variables = "")
{
    std::vector<std::string> shared, processes, controls, steps;
    const auto body = [](const std::string& name, const std::vector<std::string>& actions, const std::string& v) {
        std::string text;
        for (size_t i = 0; i < actions.size(); ++i) {
            const std::string label = name + "x" + std::to_string(i);
            text += "LB = " + label + " => " + filled(actions[i], v, label) + "; ";
        }
        return text + "LB = " + name + "e => $OLB = STOP";
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const ChannelRow& row = rows[i];
        const std::string n = std::to_string(i + 1), v = (row.shared ? "g" : "l") + n, w = "w" + n, o = "o" + n;
        if (row.shared)
            shared.push_back(v + " : String");
        processes.push_back(w + "(%Chn/ go(*, j : NM) : String, back(j : NM, *) : String) == [ %Loc [ z : String; "
                            "b : Bool" + (row.shared ? "" : "; " + v + " : String") + " ] %Stm [ " +
                            (row.shared ? "" : "LB = " + w + "s => $O " + v + " = \"w\" ^ $OLB = NEXT; ") +
                            body(w, row.writer, v) + " ] ]");
        processes.push_back(o + "(%Chn/ go(j : NM, *) : String, back(*, j : NM) : String) == [ %Loc [ w : String ] "
                            "%Stm [ " + body(o, row.other, v) + " ] ]");
        controls.push_back("p" + n + ", q" + n);
        steps.push_back("$O p" + n + " == " + w + " ^ $O q" + n + " == " + o +
                        (row.shared ? " ^ $O " + v + " = \"o\"" : "") + " ^ $OLB = NEXT");
        steps.push_back("|| [ p" + n + "(%Chn/ c" + n + "(q" + n + ", *) | go(q" + n + ", *); %Chn/ d" + n + "(*, q" +
                        n + ") | back(*, q" + n + ")); q" + n + "(%Chn/ c" + n + "(*, p" + n + ") | go(*, p" + n +
                        "); %Chn/ d" + n + "(p" + n + ", *) | back(p" + n + ", *)) ]");
        if (row.shared)
            steps.push_back("Writeln(" + v + ")");
    }
    std::string main;
    for (size_t i = 0; i < steps.size(); ++i)
        main += "LB = m" + std::to_string(i) + " => " + steps[i] + "; ";
    if (!variables.empty())
        shared.push_back(variables);
    return "%Prog channels == [ ] [ " + style + (shared.empty() ? "" : " %Var [ " + joined(shared, "; ") + " ]") +
           " %Pros [ " + joined(processes, "; ") + " ] [ %Loc [ " + joined(controls, ", ") + " : NM ] %Stm [ " + main +
           "LB = e => $OLB = RETURN ] ] ].";
}

void expectChannelRows(const std::string& name, const std::string& source, const std::vector<ChannelRow>& rows)
{
    Translation t = translate(name, source);
    ASSERT_EQ(t.diagLines, "") << source;
    std::string expected;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        expected += rows[i].printed;
        EXPECT_EQ(appendsTo(t.cpp, (rows[i].shared ? "_g" : "_l") + std::to_string(i + 1)) > 0, rows[i].inPlace);
    }
    ProgramRun run = buildAndRun(t, name);
    ASSERT_EQ(run.compilerOutput, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, expected);
}

// A String another process can reach is appended in place only in an action
// that waits for no other process before its commits: the other process may
// write it in between, and the commit's copy undoes that write. A local of
// the writer no other process can reach is appended in place beside channel
// equations too, unless an equation of its own action writes it.
TEST(AppendsTest, BesideEveryChannelEquation)
{
    const std::string then = " ^ $OLB = NEXT";
    const std::vector<ChannelRow> rows = {
        // The other process writes @ after the send and before it sends back.
        {"a send and a receive, the other process writing it between them",
         true,
         {"$O @ = @ + \"a\" ^ $O go ! \"1\" ^ $O back ? z" + then},
         {"$O go ? w" + then, "$O @ = \"zzz\"" + then, "$O back ! \"2\"" + then},
         "oa\n",
         false},
        {"a receive", true, {"$O @ = @ + \"a\" ^ $O back ? z" + then, "Writeln(z)"}, {"$O back ! \"2\"" + then},
         "2\noa\n", false},
        {"a send", true, {"$O @ = @ + \"a\" ^ $O go ! \"1\"" + then}, {"$O go ? w" + then, "Writeln(w)"}, "1\noa\n",
         false},
        {"a channel test",
         true,
         {"$O @ = @ + \"a\" ^ $O b = back?" + then, "$O back ? z" + then},
         {"$O back ! \"2\"" + then},
         "oa\n",
         false},
        {"a send and a receive beside a local",
         false,
         {"$O @ = @ + \"a\" ^ $O go ! \"1\" ^ $O back ? z" + then, "Writeln(@, \" \", z)"},
         {"$O go ? w" + then, "$O back ! w + \"2\"" + then},
         "wa 12\n",
         true},
        {"a receive into the local before it",
         false,
         {"$O back ? @ ^ $O @ = @ + \"a\"" + then, "Writeln(@)"},
         {"$O back ! \"r\"" + then},
         "wa\n",
         false},
        {"a channel test beside a local",
         false,
         {"$O @ = @ + \"a\" ^ $O b = back?" + then, "$O back ? z" + then, "Writeln(@)"},
         {"$O back ! \"2\"" + then},
         "wa\n",
         true},
    };
    for (const char* style : {"Syn", "Asyn"}) {
        SCOPED_TRACE(style);
        expectChannelRows("channels", channelProgram(style, rows), rows);
    }
    // A local whose address a shared pointer holds is everyone's.
    const std::vector<ChannelRow> pointed = {
        {"a send and a receive beside a local the other process writes through a pointer",
         false,
         {"$O gp = &@" + then, "$O @ = @ + \"a\" ^ $O go ! \"1\" ^ $O back ? z" + then, "Writeln(@)"},
         {"$O go ? w" + then, "$O *gp = \"zzz\"" + then, "$O back ! \"2\"" + then},
         "wa\n",
         false},
    };
    expectChannelRows("pointed", channelProgram("Syn", pointed, "gp : Point(String)"), pointed);
}

}  // namespace
