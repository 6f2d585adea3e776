// Pieces for the corners the other draws never come to, each with what it
// prints worked out as it is written: an %Iop/ String parameter written in
// the action that appends to its actual; a file that takes back characters
// other than those it read, several in a row, at its start, in its middle and
// after its end, and is asked for its end right after its last character and
// right after a character put back there; a file read by Fread of numbers
// where letters stand, asked for its end right after; a select whose
// alternatives are all false until another process answers; records equal
// but for one String field; a local String handed out by %Iop/ to another
// file of a project, which keeps its address. Like the pieces of kinds.cpp,
// each draws from the numbers of the pieces and has names of its own, so
// that the rest of a program is drawn as it was without it.
#include "generator.hpp"

namespace quvgen {

namespace {

std::string num(long v) { return std::to_string(v); }

// A capital letter, which no file of a piece holds: what a file takes back
// beside what it read.
std::string capital(int i) { return std::string(1, static_cast<char>('A' + i % 26)); }

}  // namespace

// A procedure that writes its %Iop/ String parameter in the action that
// appends to a shared String, called with that String as the actual: the two
// are one variable, so of the two commits the one written last wins, and an
// append made in place keeps the parameter's write under it. Now and then
// the append comes first, and the procedure is called again with another
// actual.
void Generator::iopAppendKind()
{
    Rng& r = kinds_rng_;
    kinds_.insert("iop-append");
    const std::string g = kindName("g"), p = kindName("p"), a = kindName("a"), v = kindName("v");
    const std::string before = letter(r.below(26)) + letter(r.below(26)), added = letter(r.below(26)),
                      put = capital(r.below(26)) + capital(r.below(26));
    const int form = r.below(3);
    const bool appendFirst = r.chance(25), readsParameter = r.chance(30), again = r.chance(40);
    // What the parameter is given, from its value before the action.
    const std::string write = form == 0 ? quoted(put) : form == 1 ? a + " + " + quoted(put) : quoted(put) + " + " + a;
    auto written = [=](const std::string& old) { return form == 0 ? put : form == 1 ? old + put : put + old; };
    const std::string append = "$O " + g + " = " + g + " + " + quoted(added) + (readsParameter ? " + " + a : "");
    const std::string eqs = appendFirst ? append + " ^ $O " + a + " = " + write : "$O " + a + " = " + write + " ^ " + append;
    kindVars_.push_back(g + " : String");
    kindProcedures_.push_back("\t\t" + p + "(%Iop/ " + a + " : String) == [\n\t\t\t%Stm [\n\t\t\t\tLB = " + kindLabel() +
                              " => " + eqs + " ^ $OLB = NEXT;\n\t\t\t\tLB = " + kindLabel() + " => $OLB = RETURN\n\t\t\t] ]\n");
    // The call with the shared String: every value is computed from it as it
    // was, then the commits go in the order written.
    std::string shared = appendFirst ? written(before) : before + added + (readsParameter ? before : "");
    std::string other = "m";
    if (again) {
        // The parameter another variable: both commits stand.
        const std::string old = shared;
        shared = old + added + (readsParameter ? other : "");
        other = written(other);
    }
    const std::string printed = "iop " + shared + " " + other + "\n";
    kindLocals_.push_back(v + " : String");
    kindMain_.push_back([=] {
        line("LB = " + kindLabel() + " => $O " + g + " = " + quoted(before) + " ^ $O " + v + " = \"m\" ^ $OLB = NEXT;");
        line("LB = " + kindLabel() + " => " + p + "(%Iop/ " + g + " | " + a + ");");
        if (again)
            line("LB = " + kindLabel() + " => " + p + "(%Iop/ " + v + " | " + a + ");");
        line(writelnOf(kindLabel(), {"\"iop \"", g, "\" \"", v}));
        act([printed](Machine& m) { m.out += printed; });
    });
}

namespace {

// The variables of a file piece: the stream, the String Getc reads into, the
// one that holds a character to take back, the word Fread reads, the Int and
// the Float it reads (where the piece reads numbers), the String that gathers
// what was read and the Bool Feof gives.
struct FileNames {
    std::string f, c, u, w, n, x, t, b;
};

// The statements of a file piece and what they print, run on the model of
// the file as they are written: each Getc, Fread and Feof adds what it gave
// to a String, which the piece prints at its end.
class FileScript {
public:
    FileScript(const std::string& text, FileNames names) : file_(text), v_(std::move(names)) {}
    void getc()
    {
        add("Getc(" + v_.f + ", " + v_.c + ");", v_.c);
        file_.get(c_value_);
        joined_ += c_value_.s;
    }
    // Takes back CH; an empty CH: the character Getc read last.
    void ungetc(const std::string& ch)
    {
        if (ch.empty()) {
            lines_.push_back("Ungetc(" + v_.f + ", " + v_.c + ");");
        } else {
            lines_.push_back("$O " + v_.u + " = " + quoted(ch) + " ^ $OLB = NEXT;");
            lines_.push_back("Ungetc(" + v_.f + ", " + v_.u + ");");
        }
        file_.putBack(ch.empty() ? c_value_ : stringValue(ch));
    }
    void word()
    {
        add("Fread(" + v_.f + ", " + v_.w + ");", "\"(\" + " + v_.w + " + \")\"");
        file_.read(w_value_);
        joined_ += "(" + w_value_.s + ")";
    }
    // Fread of an Int, or of a Float: where no digit stands it fails, and
    // the number read is 0.
    void number(bool real)
    {
        const std::string& v = real ? v_.x : v_.n;
        Value& value = real ? x_value_ : n_value_;
        add("Fread(" + v_.f + ", " + v + ");", "\"[\" + " + v + " + \"]\"");
        file_.read(value);
        joined_ += "[" + shown(value) + "]";
    }
    void feof()
    {
        add("Feof(" + v_.f + ", " + v_.b + ");", "\"<\" + " + v_.b + " + \">\"");
        joined_ += std::string("<") + (closed_ || file_.endOrFailed() ? "1" : "0") + ">";
    }
    void fclose()
    {
        lines_.push_back("Fclose(" + v_.f + ");");
        closed_ = true;
    }
    std::string rest() const { return file_.rest(); }
    const std::string& joined() const { return joined_; }

    // The statements of the piece: TEXT, and a line end after it where
    // NEWLINE, written to the file, which is opened again for what the
    // script does and closed at the end where the script did not.
    std::vector<std::string> statements(const std::string& text, bool newline) const
    {
        const std::string& f = v_.f;
        std::vector<std::string> all = {"Fopen(" + f + ", \"" + f + ".txt\");"};
        // Fwriteln writes the text's line ends as they are.
        for (std::size_t at = 0;;) {
            const std::size_t end = text.find('\n', at);
            const std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            all.push_back(std::string(end != std::string::npos || newline ? "Fwriteln(" : "Fwrite(") + f + ", " +
                          quoted(part) + ");");
            if (end == std::string::npos)
                break;
            at = end + 1;
        }
        all.push_back("Fclose(" + f + ");");
        all.push_back("Fopen(" + f + ", \"" + f + ".txt\");");
        all.insert(all.end(), lines_.begin(), lines_.end());
        if (!closed_)
            all.push_back("Fclose(" + f + ");");
        return all;
    }

private:
    void add(const std::string& call, const std::string& joined)
    {
        lines_.push_back(call);
        lines_.push_back("$O " + v_.t + " = " + v_.t + " + " + joined + " ^ $OLB = NEXT;");
    }
    Console file_;
    FileNames v_;
    Value c_value_ = stringValue("-"), w_value_ = stringValue("-"), n_value_ = intValue(-1), x_value_ = floatValue(-1);
    std::vector<std::string> lines_;
    std::string joined_;
    bool closed_ = false;
};

}  // namespace

// A file written and opened again, then read a character at a time (now and
// then a word) while characters other than those it holds are taken back,
// several in a row: before the first read, in the middle and after the end,
// where each is read again before the end is met once more. Its end is asked
// for now and then, and always right after its last character, right after a
// character taken back at the end and right after that one is read again.
void Generator::filePutBackKind()
{
    Rng& r = kinds_rng_;
    kinds_.insert("file-putback");
    static const std::vector<std::string> texts = {"ab", "abc", "x1 y2", "lo ng", "q", "a b c", "7z", "word"};
    const std::string text = r.pick(texts) + (r.chance(50) ? "\n" : "");
    const std::string f = kindName("f"), c = kindName("v"), u = kindName("v"), w = kindName("v"), t = kindName("v"),
                      b = kindName("v");
    FileScript s(text, {f, c, u, w, "", "", t, b});
    auto maybeFeof = [&](int percent) {
        if (r.chance(percent))
            s.feof();
    };
    // A run of N taken back: capitals, now and then the character read last.
    auto takeBack = [&](int n, bool last) {
        for (int i = 0; i < n; ++i)
            s.ungetc(last && r.chance(30) ? "" : capital(r.below(26)));
    };
    if (r.chance(60)) {
        takeBack(1 + r.below(3), false);
        maybeFeof(30);
    }
    for (int n = r.below(static_cast<int>(s.rest().size())); n > 0; --n) {
        s.getc();
        maybeFeof(15);
    }
    if (r.chance(80)) {
        // Now and then more than the first room the file keeps for them.
        takeBack(r.chance(10) ? 17 + r.below(4) : 1 + r.below(3), true);
        maybeFeof(30);
    }
    while (!s.rest().empty()) {
        if (r.chance(20) && s.rest().find_first_not_of(" \n") != std::string::npos)
            s.word();
        else
            s.getc();
    }
    // At the end: a read that finds nothing, the end, and what is taken back there.
    s.feof();
    if (r.chance(70)) {
        s.getc();
        s.feof();
    }
    takeBack(1 + r.below(3), true);
    s.feof();
    while (!s.rest().empty())
        s.getc();
    s.feof();
    s.getc();
    s.feof();
    if (r.chance(30)) {
        s.fclose();
        s.feof();
    }
    const std::string printed = "file " + s.joined() + "\n";
    kindLocals_.push_back(f + " : Stream");
    kindLocals_.push_back(c + ", " + u + ", " + w + ", " + t + " : String");
    kindLocals_.push_back(b + " : Bool");
    const bool newline = text.back() == '\n';
    const std::vector<std::string> statements =
        s.statements(newline ? text.substr(0, text.size() - 1) : text, newline);
    kindMain_.push_back([=] {
        line("LB = " + kindLabel() + " => $O " + c + " = \"-\" ^ $O " + w + " = \"-\" ^ $O " + t + " = \"\" ^ $OLB = NEXT;");
        for (const std::string& l : statements)
            line("LB = " + kindLabel() + " => " + l);
        line(writelnOf(kindLabel(), {"\"file \"", t}));
        act([printed](Machine& m) { m.out += printed; });
    });
}

// A file of words, numbers and numbers with letters after them, read with
// Fread of Ints and Floats where letters stand: the read fails, and Feof,
// asked right after, must tell so; a Getc after it reads nothing, until a
// character taken back clears the failure.
void Generator::failedReadKind()
{
    Rng& r = kinds_rng_;
    kinds_.insert("file-failed-read");
    static const std::vector<std::string> words = {"ab", "q", "xyz", "Hi", "no"}, numbers = {"12", "7", "305", "0"},
                                          mixed = {"4ab", "x9", "25q", "0z"};
    // Letters first, where the first read asks for a number.
    std::string text = r.chance(70) ? r.pick(words) : r.chance(50) ? "x9" : "Hi7";
    for (int n = 2 + r.below(4); n > 0; --n) {
        const int form = r.below(5);
        const std::string& token = form < 2 ? r.pick(words) : form < 4 ? r.pick(numbers) : r.pick(mixed);
        text += (r.chance(25) ? "\n" : " ") + token;
    }
    const bool newline = r.chance(50);
    FileNames v;
    v.f = kindName("f");
    for (std::string* name : {&v.c, &v.w, &v.n, &v.x, &v.t, &v.b, &v.u})
        *name = kindName("v");
    FileScript s(text + (newline ? "\n" : ""), v);
    s.number(r.chance(20));
    s.feof();
    s.getc();
    if (r.chance(50))
        s.feof();
    for (int n = 5 + r.below(7); n > 0; --n) {
        const int op = r.below(10);
        if (op < 4) {
            s.number(op == 3);
            if (r.chance(80))
                s.feof();
            if (r.chance(60))
                s.getc();
            if (r.chance(40))
                s.feof();
        } else if (op < 6) {
            s.getc();
        } else if (op == 6) {
            s.word();
        } else {
            const std::string back = capital(r.below(26));
            s.ungetc(r.chance(40) ? "" : back);
            if (r.chance(50))
                s.feof();
        }
    }
    s.feof();
    if (r.chance(30)) {
        s.fclose();
        s.feof();
    }
    const std::string printed = "fail " + s.joined() + "\n";
    kindLocals_.push_back(v.f + " : Stream");
    kindLocals_.push_back(v.c + ", " + v.w + ", " + v.t + ", " + v.u + " : String");
    kindLocals_.push_back(v.n + " : Int");
    kindLocals_.push_back(v.x + " : Float");
    kindLocals_.push_back(v.b + " : Bool");
    const std::vector<std::string> statements = s.statements(text, newline);
    kindMain_.push_back([=] {
        line("LB = " + kindLabel() + " => $O " + v.c + " = \"-\" ^ $O " + v.w + " = \"-\" ^ $O " + v.n +
             " = -1 ^ $O " + v.x + " = -1.0 ^ $O " + v.t + " = \"\" ^ $OLB = NEXT;");
        for (const std::string& l : statements)
            line("LB = " + kindLabel() + " => " + l);
        line(writelnOf(kindLabel(), {"\"fail \"", v.t}));
        act([printed](Machine& m) { m.out += printed; });
    });
}

// A process that asks another for a value and then selects: every
// alternative is false until the answer arrives, which the other sends only
// after counting for a while, so the select must wait for it. Each answer
// leaves its mark and changes an Int.
void Generator::selectWaitsKind()
{
    Rng& r = kinds_rng_;
    kinds_.insert("select-waits");
    const int rounds = 2 + r.below(6), start = r.below(50), mul = 1 + r.below(9), add = r.below(20);
    const int delay = 20000 + r.below(30000);
    const std::string s = kindName("w"), h = kindName("w");
    const std::string i = kindName("v"), k = kindName("v"), x = kindName("v"), t = kindName("v");
    const std::string hi = kindName("v"), hy = kindName("v"), hd = kindName("v");
    const std::string head = kindLabel(), hhead = kindLabel(), dhead = kindLabel();
    // The alternatives that never hold, and where among them the answer stands.
    const std::vector<std::string> never = {i + " >= " + num(rounds), k + " < 0", t + " = \"zz\"", "$F"};
    std::vector<std::string> alternatives;
    for (int n = 1 + r.below(3); n > 0; --n)
        alternatives.push_back(r.pick(never) + " |> $O " + t + " = " + t + " + \"n\" ^ $OLB = EXIT");
    const std::string answer = "back? |> $O back ? " + x + " ^ $O " + t + " = " + t + " + \"b\" ^ $OLB = EXIT";
    alternatives.insert(alternatives.begin() + r.below(static_cast<int>(alternatives.size()) + 1), answer);
    std::string select;
    for (const std::string& a : alternatives)
        select += (select.empty() ? "" : ", ") + a;
    kindProcesses_.push_back(
        "\t\t" + s + "(%Chn/ go(*, j : NM) : Int; %Chn/ back(j : NM, *) : Int) == [\n\t\t\t%Loc [ " + i + ", " + k + ", " + x +
        " : Int; " + t + " : String ]\n\t\t\t%Stm [\n\t\t\t\tLB = " + kindLabel() + " => $O " + i + " = 0 ^ $O " + k + " = " +
        num(start) + " ^ $O " + x + " = 0 ^ $O " + t + " = \"\" ^ $OLB = NEXT;\n" + "\t\t\t\t* [ LB = " + head + " ^ " + i + " < " + num(rounds) +
        " => ( $OLB = " + head + " | $OLB = EXIT )\n" + "\t\t\t\t\tLB = " + kindLabel() + " => $O go ! " + i +
        " ^ $OLB = NEXT;\n" + "\t\t\t\t\tLB = " + kindLabel() + " => !! [ " + select + " ];\n" + "\t\t\t\t\tLB = " +
        kindLabel() + " => $O " + k + " = (" + k + " * 3 + " + x + ") mod 100003 ^ $O " + i + " = " + i + " + 1 ^ $OLB = " +
        head + " ];\n" + "\t\t\t\t" +
        writelnOf(kindLabel(), {"\"waited \"", t, "\" \"", k}) + "\n" + "\t\t\t\tLB = " + kindLabel() +
        " => $OLB = STOP\n\t\t\t] ]\n");
    kindProcesses_.push_back(
        "\t\t" + h + "(%Chn/ go(j : NM, *) : Int; %Chn/ back(*, j : NM) : Int) == [\n\t\t\t%Loc [ " + hi + ", " + hy + ", " +
        hd + " : Int ]\n\t\t\t%Stm [\n\t\t\t\tLB = " + kindLabel() + " => $O " + hi + " = 0 ^ $OLB = NEXT;\n" +
        "\t\t\t\t* [ LB = " + hhead + " ^ " + hi + " < " + num(rounds) + " => ( $OLB = " + hhead + " | $OLB = EXIT )\n" +
        "\t\t\t\t\tLB = " + kindLabel() + " => $O go ? " + hy + " ^ $O " + hd + " = 0 ^ $OLB = NEXT;\n" +
        "\t\t\t\t\t* [ LB = " + dhead + " ^ " + hd + " < " + num(delay) + " => ( $OLB = " + dhead + " | $OLB = EXIT )\n" +
        "\t\t\t\t\t\tLB = " + kindLabel() + " => $O " + hd + " = " + hd + " + 1 ^ $OLB = " + dhead + " ];\n" +
        "\t\t\t\t\tLB = " + kindLabel() + " => $O back ! " + hy + " * " + num(mul) + " + " + num(add) + " ^ $O " + hi +
        " = " + hi + " + 1 ^ $OLB = " + hhead + " ];\n" + "\t\t\t\tLB = " + kindLabel() + " => $OLB = STOP\n\t\t\t] ]\n");
    long value = start;
    std::string marks;
    for (int n = 0; n < rounds; ++n) {
        marks += "b";
        value = (value * 3 + static_cast<long>(n) * mul + add) % 100003;
    }
    const std::string printed = "waited " + marks + " " + num(value) + "\n";
    startPair(s, h, {"go", "back", "go", "back"}, printed);
}

// Two records set alike and compared, then one String field of one of them
// changed (a byte, its length, or emptied) and the two compared again: now
// and then records that hold such a record.
void Generator::recordStringKind()
{
    Rng& r = kinds_rng_;
    kinds_.insert("record-string");
    const std::string type = kindName("T");
    struct FieldValue {
        std::string name, type, value;
    };
    std::vector<FieldValue> fields;
    static const std::vector<std::string> strings = {"abc", "ab", "", "Q", "a b", "xyz"};
    for (int n = 1 + r.below(3); n > 0; --n) {
        switch (r.below(3)) {
        case 0: fields.push_back({kindName("f"), "Int", num(r.below(100))}); break;
        case 1: fields.push_back({kindName("f"), "Float", "1.5"}); break;
        default: fields.push_back({kindName("f"), "Bool", r.chance(50) ? "$T" : "$F"}); break;
        }
    }
    const std::size_t at = static_cast<std::size_t>(r.below(static_cast<int>(fields.size()) + 1));
    const std::string same = r.pick(strings);
    fields.insert(fields.begin() + static_cast<long>(at), {kindName("f"), "String", quoted(same)});
    static const std::vector<std::string> changes = {"abd", "ab", "abc", "", "q", "a", "a b ", "xy"};
    std::string changed = r.pick(changes);
    if (changed == same)
        changed += "z";
    std::string declared = type + " = Record(";
    for (std::size_t n = 0; n < fields.size(); ++n)
        declared += (n ? "; " : "") + fields[n].name + " : " + fields[n].type;
    kindTypes_.push_back(declared + ")");
    // Now and then the records compared hold the records set.
    const bool outer = r.chance(30);
    const std::string outerType = outer ? kindName("T") : "", whole = kindName("f"), count = kindName("f");
    if (outer)
        kindTypes_.push_back(outerType + " = Record(" + count + " : Int; " + whole + " : " + type + ")");
    const std::string a = kindName("v"), b = kindName("v"), oa = kindName("v"), ob = kindName("v");
    const bool copied = r.chance(50), first = r.chance(50);
    kindLocals_.push_back(a + ", " + b + " : " + type);
    if (outer)
        kindLocals_.push_back(oa + ", " + ob + " : " + outerType);
    const std::string x = outer ? oa : a, y = outer ? ob : b;
    const std::string field = (first ? x : y) + (outer ? "." + whole : "") + "." + fields[at].name;
    kindMain_.push_back([=] {
        std::string set;
        for (const FieldValue& fv : fields)
            set += "$O " + a + "." + fv.name + " = " + fv.value + " ^ ";
        line("LB = " + kindLabel() + " => " + set + "$OLB = NEXT;");
        if (copied) {
            line("LB = " + kindLabel() + " => $O " + b + " = " + a + " ^ $OLB = NEXT;");
        } else {
            std::string again;
            for (const FieldValue& fv : fields)
                again += "$O " + b + "." + fv.name + " = " + fv.value + " ^ ";
            line("LB = " + kindLabel() + " => " + again + "$OLB = NEXT;");
        }
        if (outer)
            line("LB = " + kindLabel() + " => $O " + oa + "." + count + " = 7 ^ $O " + oa + "." + whole + " = " + a + " ^ $O " +
                 ob + "." + count + " = 7 ^ $O " + ob + "." + whole + " = " + b + " ^ $OLB = NEXT;");
        line(writelnOf(kindLabel(), {"\"recs \"", x + " = " + y, "\" \"", x + " /= " + y}));
        line("LB = " + kindLabel() + " => $O " + field + " = " + quoted(changed) + " ^ $OLB = NEXT;");
        line(writelnOf(kindLabel(), {"\"recs \"", x + " = " + y, "\" \"", x + " /= " + y}));
        act([](Machine& m) { m.out += "recs 1 0\nrecs 0 1\n"; });
    });
}

// A process of a %DProg source of its own, which takes no address, hands its
// local String by %Iop/ to a process of another file (now and then through a
// procedure of its own file, which hands its parameter on); that one keeps
// the address in a shared pointer, through which a third process writes
// between the two rendezvous of the owner's action that appends to the
// String. The action's commit puts the appended copy over that write; a
// second round, without an append, shows the write landing. The keeper and
// the writer are the main source's, or those of a %DProg source of their own.
void Generator::handedLocalKind(int viaPercent)
{
    Rng& r = kinds_rng_;
    kinds_.insert("handed-local");
    const std::string pointer = kindName("g"), owner = kindName("w"), keeper = kindName("w"), idle = kindName("w"),
                      other = kindName("w"), hand = kindName("p");
    const std::string s = kindName("v"), z = kindName("v"), y = kindName("v"), k = kindName("n"), i = kindName("n"),
                      x = kindName("a"), w = kindName("a");
    const std::string before = letter(r.below(26)) + letter(r.below(26)), added = letter(r.below(26)),
                      put = std::string(static_cast<std::size_t>(1 + r.below(3)), 'Z'), later = letter(r.below(26));
    const bool viaProcedure = r.chance(viaPercent), othersAppends = r.chance(40), fileOfItsOwn = r.chance(40);
    const std::string style = syn_ ? "Syn" : "Asyn";
    // The keeper started beside a process that does nothing: a parallel statement starts two.
    const std::string bind = "$O " + k + " == " + keeper + " ^ $O " + i + " == " + idle + " ^ ";
    auto start = [&](const std::string& actual) {
        return "LB = " + kindLabel() + " => || [ " + k + "(%Iop/ " + actual + " | " + x + "); " + i + "( ) ];\n";
    };
    std::string handText;
    if (viaProcedure)
        handText = "\t\t" + hand + "(%Iop/ " + w + " : String) == [\n\t\t\t%Loc [ " + k + ", " + i +
                   " : NM ]\n\t\t\t%Stm [\n\t\t\t\tLB = " + kindLabel() + " => " + bind + "$OLB = NEXT;\n\t\t\t\t" +
                   start(w) + "\t\t\t\tLB = " + kindLabel() + " => $OLB = RETURN\n\t\t\t]\n\t\t]\n";
    std::string ownerText = "\t\t" + owner + "(%Chn/ go(*, j : NM) : Int; %Chn/ back(j : NM, *) : Int) == [\n\t\t\t%Loc [ " +
                            s + " : String; " + z + " : Int" + (viaProcedure ? "" : "; " + k + ", " + i + " : NM") +
                            " ]\n\t\t\t%Stm [\n\t\t\t\tLB = " + kindLabel() + " => $O " + s + " = " + quoted(before) +
                            " ^ " + (viaProcedure ? "" : bind) + "$OLB = NEXT;\n\t\t\t\t";
    ownerText += viaProcedure ? "LB = " + kindLabel() + " => " + hand + "(%Iop/ " + s + " | " + w + ");\n" : start(s);
    ownerText += "\t\t\t\tLB = " + kindLabel() + " => $O " + s + " = " + s + " + " + quoted(added) + " ^ $O go ! 1 ^ $O back ? " +
                 z + " ^ $OLB = NEXT;\n\t\t\t\t" + writelnOf(kindLabel(), {"\"handed \"", s}) + "\n\t\t\t\tLB = " +
                 kindLabel() + " => $O go ! 2 ^ $O back ? " + z + " ^ $OLB = NEXT;\n\t\t\t\t" +
                 writelnOf(kindLabel(), {"\"handed \"", s}) + "\n\t\t\t\tLB = " + kindLabel() +
                 " => $OLB = STOP\n\t\t\t]\n\t\t]\n";
    kindSources_.push_back("// A random program written by quvgen: a process that hands its local to another file.\n%DProg " +
                           kindName("d") + " == [ ]\n[\n\t" + style + "\n" +
                           (viaProcedure ? "\t%Proc [\n" + handText + "\t]\n" : "") + "\t%Pros [\n" + ownerText +
                           "\t]\n].\n");
    const std::vector<std::string> kept = {
        "\t\t" + keeper + "(%Iop/ " + x + " : String) == [ %Stm [ LB = " + kindLabel() + " => $O " + pointer + " = &" + x +
            " ^ $OLB = NEXT; LB = " + kindLabel() + " => $OLB = STOP ] ]\n",
        "\t\t" + idle + "( ) == [ %Stm [ LB = " + kindLabel() + " => $OLB = STOP ] ]\n",
        "\t\t" + other + "(%Chn/ go(j : NM, *) : Int; %Chn/ back(*, j : NM) : Int) == [\n\t\t\t%Loc [ " + y +
            " : Int ]\n\t\t\t%Stm [\n\t\t\t\tLB = " + kindLabel() + " => $O go ? " + y + " ^ $OLB = NEXT;\n\t\t\t\tLB = " +
            kindLabel() + " => $O *" + pointer + " = " + (othersAppends ? "*" + pointer + " + " : "") + quoted(put) +
            " ^ $OLB = NEXT;\n\t\t\t\tLB = " + kindLabel() + " => $O back ! 1 ^ $OLB = NEXT;\n\t\t\t\tLB = " + kindLabel() +
            " => $O go ? " + y + " ^ $OLB = NEXT;\n\t\t\t\tLB = " + kindLabel() + " => $O *" + pointer + " = *" + pointer +
            " + " + quoted(later) + " ^ $OLB = NEXT;\n\t\t\t\tLB = " + kindLabel() +
            " => $O back ! 2 ^ $OLB = NEXT;\n\t\t\t\tLB = " + kindLabel() + " => $OLB = STOP\n\t\t\t]\n\t\t]\n"};
    if (fileOfItsOwn) {
        kindSources_.push_back("// A random program written by quvgen: processes that keep and write a local of another file.\n%DProg " +
                               kindName("d") + " == [ ]\n[\n\t" + style + "\n\t%Var [ " + pointer +
                               " : Point(String) ]\n\t%Pros [\n" + sectionItems(kept) + "\t]\n].\n");
    } else {
        kindVars_.push_back(pointer + " : Point(String)");
        kindProcesses_.insert(kindProcesses_.end(), kept.begin(), kept.end());
    }
    const std::string printed = "handed " + before + added + "\nhanded " + before + added + later + "\n";
    startPair(owner, other, {"go", "back", "go", "back"}, printed);
}

}  // namespace quvgen
