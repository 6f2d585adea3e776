// A piece for the order in which an expression is computed: a value call
// (?V : CALL) whose call writes a variable that the expression, the other
// actuals of a call or the other items of a Writeln read to its left, or the
// index of an element read there. The call is Itoc, Strlen, Read, Fread, or
// a procedure of the piece writing its %Iop/ parameter or a shared Int; the
// variable is a String, Int or Float local, a record's field, an array's
// element, or a procedure's %Iop/ or %Inp/ parameter. A second piece of the
// same rows puts value calls beside other value calls (two among one call's
// actuals, two whose values are literals), first in a chain of operators
// before a read of what they write, and in an array's index. What is read
// left of the call is read before it writes: the model computes every
// operand, actual and item in the order it is written, as the program must.
#include "generator.hpp"

#include <memory>

namespace quvgen {

namespace {

std::string num(long v) { return std::to_string(v); }

// A call for a value: its text and what it does.
struct Writer {
    std::string text;
    Action run;
};

// ?V : CALL, in brackets.
Expr valueCall(const Expr& v, const Writer& w)
{
    const auto value = v.eval;
    const Action run = w.run;
    return {"(?" + v.text + " : " + w.text + ")", kPrimary, v.kind, [value, run](Machine& m) {
                run(m);
                return value(m);
            }};
}

// An element of ARRAY at the index an Int variable holds.
Place elementAt(const Place& array, const Place& index)
{
    const auto base = array.at, at = index.at;
    return {array.text + "[" + index.text + "]", array.type->element,
            [base, at](Machine& m) { return &base(m)->items.at(static_cast<std::size_t>(known(*at(m)).i)); }};
}

TypeRef recordOf(const std::string& name, const std::vector<Field>& fields)
{
    auto t = std::make_shared<Type>();
    t->kind = Kind::Record;
    t->name = name;
    t->fields = fields;
    return t;
}

TypeRef arrayOf(const std::string& name, Kind element)
{
    auto t = std::make_shared<Type>();
    t->kind = Kind::Array;
    t->name = name;
    t->element = basicType(element);
    t->dims = {3};
    return t;
}

const char* kindWord(Kind k) { return k == Kind::Int ? "Int" : k == Kind::Float ? "Float" : "String"; }

// The draws of one piece: its variables, the procedures and file words its
// rows need, and the rows, each some statements and what they do.
class OrderDraw {
public:
    OrderDraw(Rng& r, std::function<std::string(const char*)> name, std::function<std::string()> label)
        : r_(r), name_(std::move(name)), label_(std::move(label))
    {
        rec_ = recordOf(name_("T"), {{name_("f"), basicType(Kind::String)}, {name_("f"), basicType(Kind::Int)},
                                     {name_("f"), basicType(Kind::Float)}});
        texts_ = arrayOf(name_("T"), Kind::String);
        ints_ = arrayOf(name_("T"), Kind::Int);
        for (const char* v : {"s", "t", "n", "m", "k", "f", "x", "b", "r", "e", "i", "g"})
            names_[v] = name_("v");
        file_ = name_("f");
        const TypeRef string = basicType(Kind::String), integer = basicType(Kind::Int), real = basicType(Kind::Float);
        const std::vector<std::pair<const char*, TypeRef>> types = {
            {"s", string}, {"t", string}, {"n", integer}, {"m", integer}, {"k", integer}, {"f", real},
            {"x", real}, {"b", basicType(Kind::Bool)}, {"r", rec_}, {"e", texts_}, {"i", ints_}, {"g", integer}};
        for (const auto& v : types)
            places_[v.first] = variable(names_[v.first], v.second);
        // What every row starts from.
        static const std::vector<std::string> floats = {"0.5", "1.5", "2.25", "3.75"};
        const std::string word = letter(r_.below(26)) + letter(r_.below(26)), letterText = letter(r_.below(26));
        const std::string number = r_.pick(floats), fieldNumber = r_.pick(floats);
        const int n = 1 + r_.below(9), k = r_.below(2), field = 1 + r_.below(9), g = 1 + r_.below(9);
        start_ = {{"s", quoted(word), stringValue(word)},
                  {"t", "\"\"", stringValue("")},
                  {"n", num(n), intValue(n)},
                  {"m", "0", intValue(0)},
                  {"k", num(k), intValue(k)},
                  {"f", number, floatValue(floatLiteral(number))},
                  {"x", "0.0", floatValue(0)},
                  {"b", "$F", boolValue(false)},
                  {"r.0", quoted(letterText), stringValue(letterText)},
                  {"r.1", num(field), intValue(field)},
                  {"r.2", fieldNumber, floatValue(floatLiteral(fieldNumber))},
                  {"g", num(g), intValue(g)}};
        for (int i = 0; i < 3; ++i) {
            const int v = 10 * (i + 1) + r_.below(10);
            start_.push_back({"e." + num(i), quoted("e" + num(i)), stringValue("e" + num(i))});
            start_.push_back({"i." + num(i), num(v), intValue(v)});
        }
    }

    void row();
    // A row of the piece of value calls beside calls and in indexes.
    void callsRow();
    // A row of the piece of shapes the others miss: a call whose first and
    // last actuals run calls or are changed by one while a fixed one stands
    // between them, an operand that reads more variables than the order's
    // reckoning lists, a chain whose type changes after a step was taken first.
    void shapesRow();
    // The word each line the piece prints starts with.
    void tag(const std::string& word) { tag_ = word; }

    std::vector<std::string> locals() const
    {
        const auto& v = names_;
        std::vector<std::string> all = {v.at("s") + ", " + v.at("t") + " : String",
                                        v.at("n") + ", " + v.at("m") + ", " + v.at("k") + " : Int",
                                        v.at("f") + ", " + v.at("x") + " : Float", v.at("b") + " : Bool",
                                        v.at("r") + " : " + rec_->name, v.at("e") + " : " + texts_->name,
                                        v.at("i") + " : " + ints_->name, file_ + " : Stream"};
        for (const Place& w : wide_)
            all.push_back(w.text + " : Int");
        return all;
    }
    std::vector<std::string> types() const
    {
        const auto& f = rec_->fields;
        return {rec_->name + " = Record(" + f[0].name + " : String; " + f[1].name + " : Int; " + f[2].name + " : Float)",
                texts_->name + " = Array(String; 3)", ints_->name + " = Array(Int; 3)"};
    }
    std::string shared() const { return names_.at("g") + " : Int"; }
    const std::vector<std::string>& procedures() const { return procedures_; }
    const std::string& inputWords() const { return input_; }
    // Writes the piece into the main body through LINE and returns what it does.
    Action write(const std::function<void(const std::string&)>& line) const;

private:
    struct Row {
        std::vector<std::string> lines;
        Action run;
    };
    Place at(const std::string& key) const;
    Expr literal(Kind k);
    // The procedure that changes its %Iop/ parameter of kind K, reading it,
    // and the one that prints its two %Inp/ parameters of kind K.
    const std::vector<std::string>& setter(Kind k);
    const std::vector<std::string>& printer(Kind k);
    // The procedure that prints its three, or four, %Inp/ parameters of kind K.
    const std::vector<std::string>& printerOfThree(Kind k);
    const std::vector<std::string>& printerOfFour(Kind k);
    Writer writer(const Place& w, bool inProcedure, bool index);
    // The procedure that adds 7 to the piece's shared Int.
    Writer bump();
    // The operand read left of the call, the variable the call writes (the
    // operand's own, or its index) and the call.
    struct Operand {
        Place read, written;
        Writer call;
    };
    Operand operand(Kind k);
    // EXPR with L read beside the call C, in a form drawn here.
    Expr expression(const Expr& l, const Expr& c);
    Row operatorRow(Kind k);
    Row parameterRow(Kind k);
    Row actualsRow(Kind k);
    Row referenceActualRow();
    Row strlenTargetRow();
    Row itemsRow(Kind k);
    Row actualCallsRow(Kind k);
    Row chainRow(Kind k);
    Row indexCallRow(Kind k);
    Row literalCallsRow(Kind k);
    Row gapRow(Kind k);
    Row wideRow();
    Row retypedRow();
    // A value call of the procedure that prints its actual V: it runs a call
    // and changes no variable.
    Writer say(const Expr& v);
    // A second call that writes what O's call writes.
    Writer again(const Operand& o);
    // A call of the printer of kind K with ACTUALS, in the order written,
    // each given to the formal its ORDER names; then AFTER runs.
    Row printerCall(Kind k, const std::vector<Expr>& actuals, const std::vector<int>& order, const Action& after,
                    const std::vector<Expr>& printed);
    // D = E in an action of its own, then D and PRINTED printed.
    Row stored(const Place& d, const Expr& e, std::vector<Expr> printed) const;
    // What a row prints after its call: the operand and the index the call wrote.
    static std::vector<Expr> afterCall(const Operand& o);
    // The elements of the String or the Int array, one of them at the index
    // a call writes, and the elements and index a row prints.
    struct Indexed {
        Place index, element;
        std::vector<Expr> printed;
    };
    Indexed indexed();
    Action shows(const std::vector<Expr>& items) const;
    std::string writeln(const std::vector<std::string>& items) const
    {
        return "Writeln(\"" + tag_ + " \", " + joined(items) + ");";
    }
    std::string writeln(const std::vector<Expr>& items) const;
    static std::string joined(const std::vector<std::string>& items);

    Rng& r_;
    std::string tag_ = "ord";
    std::function<std::string(const char*)> name_;
    std::function<std::string()> label_;
    TypeRef rec_, texts_, ints_;
    std::map<std::string, std::string> names_;
    std::map<std::string, Place> places_;
    struct Start {
        std::string key, text;
        Value value;
    };
    std::vector<Start> start_;
    std::string file_, fileWords_, input_;
    // The procedures of the piece, by what they do ("set String", "show Int",
    // "bump"): each name, then its formals.
    std::map<std::string, std::vector<std::string>> callees_;
    std::vector<std::string> procedures_;
    // The piece's file as its Fread calls read it: set anew at each run of the model.
    std::shared_ptr<Console> reader_ = std::make_shared<Console>();
    std::vector<Row> rows_;
    // Int variables of their own for the operand that reads many, each with
    // its starting value in start_.
    std::vector<Place> wide_;
};

std::string OrderDraw::joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", \" \", ") + item;
    return text;
}

std::string OrderDraw::writeln(const std::vector<Expr>& items) const
{
    std::vector<std::string> texts;
    for (const Expr& e : items)
        texts.push_back(e.text);
    return writeln(texts);
}

std::vector<Expr> OrderDraw::afterCall(const Operand& o)
{
    std::vector<Expr> printed = {read(o.read)};
    if (o.written.text != o.read.text)
        printed.push_back(read(o.written));
    return printed;
}

OrderDraw::Indexed OrderDraw::indexed()
{
    const std::string array = r_.chance(50) ? "e" : "i";
    const Place index = at("k");
    return {index, elementAt(at(array), index),
            {read(at(array + ".0")), read(at(array + ".1")), read(at(array + ".2")), read(index)}};
}

// The piece's variable KEY ("s"), or a field ("r.1") or an element ("e.2")
// of one; "w0", "w1" ... the variables of the operand that reads many.
Place OrderDraw::at(const std::string& key) const
{
    if (key[0] == 'w' && key.size() > 1)
        return wide_.at(static_cast<std::size_t>(std::stoi(key.substr(1))));
    if (key.size() < 3)
        return places_.at(key);
    const Place whole = places_.at(key.substr(0, 1));
    const int n = key[2] - '0';
    return whole.type->kind == Kind::Record ? fieldOf(whole, static_cast<std::size_t>(n)) : elementOf(whole, {n});
}

Expr OrderDraw::literal(Kind k)
{
    if (k == Kind::Int) {
        const int v = r_.below(10);
        return constant(k, num(v), intValue(v));
    }
    if (k == Kind::Float) {
        static const std::vector<std::string> texts = {"0.25", "0.5", "1.5"};
        const std::string& t = r_.pick(texts);
        return constant(k, t, floatValue(floatLiteral(t)));
    }
    static const std::vector<std::string> texts = {"|", "-", "xy", ""};
    const std::string& t = r_.pick(texts);
    return constant(k, quoted(t), stringValue(t));
}

const std::vector<std::string>& OrderDraw::setter(Kind k)
{
    std::vector<std::string>& p = callees_[std::string("set ") + kindWord(k)];
    if (!p.empty())
        return p;
    p = {name_("p"), name_("a")};
    const std::string& w = p[1];
    const std::string change = k == Kind::String ? w + " + \"q\"" : k == Kind::Int ? w + " * 3 + 1" : w + " + 0.5";
    procedures_.push_back("\t\t" + p[0] + "(%Iop/ " + w + " : " + kindWord(k) + ") == [ %Stm [ LB = " + label_() +
                          " => $O " + w + " = " + change + " ^ $OLB = NEXT; LB = " + label_() + " => $OLB = RETURN ] ]\n");
    return p;
}

const std::vector<std::string>& OrderDraw::printer(Kind k)
{
    std::vector<std::string>& p = callees_[std::string("show ") + kindWord(k)];
    if (!p.empty())
        return p;
    p = {name_("p"), name_("a"), name_("a")};
    procedures_.push_back("\t\t" + p[0] + "(%Inp/ " + p[1] + " : " + kindWord(k) + "; %Inp/ " + p[2] + " : " +
                          kindWord(k) + ") == [ %Stm [ LB = " + label_() + " => " + writeln({p[1], p[2]}) + " LB = " +
                          label_() + " => $OLB = RETURN ] ]\n");
    return p;
}

const std::vector<std::string>& OrderDraw::printerOfThree(Kind k)
{
    std::vector<std::string>& p = callees_[std::string("show three ") + kindWord(k)];
    if (!p.empty())
        return p;
    p = {name_("p"), name_("a"), name_("a"), name_("a")};
    procedures_.push_back("\t\t" + p[0] + "(%Inp/ " + p[1] + " : " + kindWord(k) + "; %Inp/ " + p[2] + " : " +
                          kindWord(k) + "; %Inp/ " + p[3] + " : " + kindWord(k) + ") == [ %Stm [ LB = " + label_() +
                          " => " + writeln({p[1], p[2], p[3]}) + " LB = " + label_() + " => $OLB = RETURN ] ]\n");
    return p;
}

const std::vector<std::string>& OrderDraw::printerOfFour(Kind k)
{
    std::vector<std::string>& p = callees_[std::string("show four ") + kindWord(k)];
    if (!p.empty())
        return p;
    p = {name_("p"), name_("a"), name_("a"), name_("a"), name_("a")};
    std::string head;
    for (std::size_t i = 1; i < p.size(); ++i)
        head += (i > 1 ? "; " : "") + std::string("%Inp/ ") + p[i] + " : " + kindWord(k);
    procedures_.push_back("\t\t" + p[0] + "(" + head + ") == [ %Stm [ LB = " + label_() + " => " +
                          writeln({p[1], p[2], p[3], p[4]}) + " LB = " + label_() + " => $OLB = RETURN ] ]\n");
    return p;
}

// A call that writes W: an Int W that is an index (INDEX) gets 0, 1 or 2. A
// procedure's body (IN_PROCEDURE) sees no file of the piece.
Writer OrderDraw::writer(const Place& w, bool inProcedure, bool index)
{
    const Kind k = w.type->kind;
    const std::string text = w.text;
    const int form = r_.below(index ? 2 : 4);
    if (form == 1 && !inProcedure) {
        // Fread of the next word of the piece's file.
        static const std::vector<std::string> reals = {"0.75", "2.5", "1.25"};
        const std::string word = k == Kind::String ? letter(r_.below(26)) + letter(r_.below(26))
                                 : k == Kind::Float ? r_.pick(reals)
                                 : index            ? num(r_.below(3))
                                                    : num(10 + r_.below(90));
        fileWords_ += (fileWords_.empty() ? "" : " ") + word;
        const std::shared_ptr<Console> reader = reader_;
        return {"fread(" + file_ + ", " + text + ")", [w, reader](Machine& m) { reader->read(*w.at(m)); }};
    }
    if (k == Kind::Float || (form == 2 && !index)) {
        const std::vector<std::string>& p = setter(k);
        return {p[0] + "(%Iop/ " + text + " | " + p[1] + ")", [w, k](Machine& m) {
                    Value& v = *w.at(m);
                    known(v);
                    if (k == Kind::String)
                        v.s += "q";
                    else if (k == Kind::Int)
                        v.i = v.i * 3 + 1;
                    else
                        v.f += 0.5f;
                }};
    }
    if (k == Kind::String && form == 3) {
        // Read of the next word of standard input.
        input_ += letter(r_.below(26)) + letter(r_.below(26)) + letter(r_.below(26)) + "\n";
        return {"read(" + text + ")", [w](Machine& m) { m.in.read(*w.at(m)); }};
    }
    if (k == Kind::String && r_.chance(60)) {
        const int code = 65 + r_.below(26);
        return {"itoc(" + num(code) + ", " + text + ")",
                [w, code](Machine& m) { store(*w.at(m), stringValue(std::string(1, static_cast<char>(code)))); }};
    }
    static const std::vector<std::string> texts = {"", "a", "ab", "abcd", "hello"};
    const std::string measured = texts[static_cast<std::size_t>(r_.below(index ? 3 : 5))];
    return {"strlen(" + text + ", " + quoted(measured) + ")", [w, measured](Machine& m) {
                const auto n = static_cast<std::int32_t>(measured.size());
                Value& v = *w.at(m);
                store(v, v.kind == Kind::String ? stringValue(std::to_string(n)) : intValue(n));
            }};
}

Writer OrderDraw::bump()
{
    const Place g = at("g");
    std::vector<std::string>& bump = callees_["bump"];
    if (bump.empty()) {
        bump = {name_("p")};
        procedures_.push_back("\t\t" + bump[0] + "( ) == [ %Stm [ LB = " + label_() + " => $O " + g.text + " = " +
                              g.text + " + 7 ^ $OLB = NEXT; LB = " + label_() + " => $OLB = RETURN ] ]\n");
    }
    return {bump[0] + "( )", [g](Machine& m) { g.at(m)->i = known(*g.at(m)).i + 7; }};
}

Writer OrderDraw::again(const Operand& o)
{
    if (o.written.text == at("g").text)
        return bump();
    return writer(o.written, false, o.written.text != o.read.text);
}

OrderDraw::Operand OrderDraw::operand(Kind k)
{
    const int where = r_.below(k == Kind::Float ? 2 : 5);
    if (k == Kind::Int && where == 4) {
        // The program's variable a procedure writes.
        const Place g = at("g");
        return {g, g, bump()};
    }
    if (where == 3) {
        // An element whose index the call writes.
        const Place index = at("k");
        const Place element = elementAt(at(k == Kind::String ? "e" : "i"), index);
        return {element, index, writer(index, false, true)};
    }
    const std::string keys = k == Kind::String ? "s r.0 e." : k == Kind::Int ? "n r.1 i." : "f r.2";
    std::string key = where == 0 ? keys.substr(0, 1) : where == 1 ? keys.substr(2, 3) : keys.substr(6, 2) + num(r_.below(3));
    const Place p = at(key);
    return {p, p, writer(p, false, false)};
}

Expr OrderDraw::expression(const Expr& l, const Expr& c)
{
    const Kind k = l.kind;
    const int form = r_.below(5);
    if (form == 0)
        return binary(l, "+", c);
    if (form == 1)
        return binary(c, "+", l);
    if (form == 2)
        return binary(binary(l, "+", c), "+", l);
    if (form == 3 && k == Kind::String)
        return binary(binary(l, "+", literal(k)), "+", c);
    if (form == 3) {
        const Expr two = k == Kind::Int ? constant(k, "2", intValue(2)) : constant(k, "2.0", floatValue(2));
        return binary(binary(l, "*", two), "-", c);
    }
    static const std::vector<std::string> comparisons = {"<", "=", "/=", ">="};
    return r_.chance(50) ? binary(l, r_.pick(comparisons), c) : binary(c, r_.pick(comparisons), l);
}

Action OrderDraw::shows(const std::vector<Expr>& items) const
{
    std::vector<std::function<Value(Machine&)>> values;
    for (const Expr& e : items)
        values.push_back(e.eval);
    const std::string tag = tag_;
    return [values, tag](Machine& m) {
        std::string text = tag + " ";
        for (std::size_t i = 0; i < values.size(); ++i)
            text += (i ? " " : "") + shown(values[i](m));
        m.out += text + "\n";
    };
}

OrderDraw::Row OrderDraw::stored(const Place& d, const Expr& e, std::vector<Expr> printed) const
{
    printed.insert(printed.begin(), read(d));
    const Action assign = elementAction({Eq{"", 0, "", nullptr, d, e}}), show = shows(printed);
    return {{"$O " + d.text + " = " + e.text + " ^ $OLB = NEXT;", writeln(printed)}, [assign, show](Machine& m) {
                assign(m);
                show(m);
            }};
}

// D = EXPR, then D and what the call wrote printed.
OrderDraw::Row OrderDraw::operatorRow(Kind k)
{
    const Operand o = operand(k);
    const Expr e = expression(read(o.read), valueCall(literal(k), o.call));
    const Place d = at(e.kind == Kind::Bool ? "b" : e.kind == Kind::String ? "t" : e.kind == Kind::Int ? "m" : "x");
    return stored(d, e, afterCall(o));
}

// A procedure whose %Iop/ or %Inp/ parameter is read beside a call that
// writes it; the main body calls it with the piece's variable of its kind.
OrderDraw::Row OrderDraw::parameterRow(Kind k)
{
    const bool reference = r_.chance(50);
    const std::string p = name_("p"), formal = name_("a"), z = name_("a");
    const TypeRef type = basicType(k);
    const Place param = variable(formal, type);
    const Expr e = expression(read(param), valueCall(literal(k), writer(param, true, false)));
    const Place d = variable(z, basicType(e.kind));
    procedures_.push_back("\t\t" + p + "(" + (reference ? "%Iop/ " : "%Inp/ ") + formal + " : " + kindWord(k) +
                          ") == [\n\t\t\t%Loc [ " + z + " : " + (e.kind == Kind::Bool ? "Bool" : kindWord(e.kind)) +
                          " ]\n\t\t\t%Stm [\n\t\t\t\tLB = " + label_() + " => $O " + z + " = " + e.text +
                          " ^ $OLB = NEXT;\n\t\t\t\tLB = " + label_() + " => " + writeln({z, formal}) + "\n\t\t\t\tLB = " +
                          label_() + " => $OLB = RETURN\n\t\t\t]\n\t\t]\n");
    const Place actual = at(k == Kind::String ? "s" : k == Kind::Int ? "n" : "f");
    const Action assign = elementAction({Eq{"", 0, "", nullptr, d, e}}), inner = shows({read(d), read(param)}),
                 after = shows({read(actual)});
    return {{p + "(" + (reference ? "%Iop/ " : "%Inp/ ") + actual.text + " | " + formal + ");", writeln({actual.text})},
            [=](Machine& m) {
                Frame f;
                f.up = m.frame;
                if (reference)
                    f.bind(formal, actual.at(m));
                else
                    f.declare(formal, *actual.at(m));
                f.declare(z, shaped(d.type, false));
                Frame* saved = m.frame;
                m.frame = &f;
                assign(m);
                inner(m);
                m.frame = saved;
                after(m);
            }};
}

// A call of a procedure that prints its two parameters, one given the
// operand, the other the call that writes it, in either order of the
// formals and either written order.
OrderDraw::Row OrderDraw::actualsRow(Kind k)
{
    const Operand o = operand(k);
    const std::vector<std::string> callee = printer(k);
    const std::string &p = callee[0], &a = callee[1], &c = callee[2];
    const Expr read0 = read(o.read), call = valueCall(literal(k), o.call);
    const bool readToA = r_.chance(50), readFirst = r_.chance(60);
    const std::string readText = "%Inp/ " + read0.text + " | " + (readToA ? a : c),
                      callText = "%Inp/ " + call.text + " | " + (readToA ? c : a);
    const Action after = shows(afterCall(o));
    const std::string tag = tag_;
    const auto first = (readFirst ? read0 : call).eval, second = (readFirst ? call : read0).eval;
    return {{p + "(" + (readFirst ? readText + "; " + callText : callText + "; " + readText) + ");",
             writeln(afterCall(o))},
            [=](Machine& m) {
                const Value x = first(m), y = second(m);
                const Value& got = readFirst ? x : y;
                const Value& made = readFirst ? y : x;
                m.out += tag + " " + shown(readToA ? got : made) + " " + shown(readToA ? made : got) + "\n";
                after(m);
            }};
}

// A reference actual to an element whose index the other actual's call
// writes: bound where the index points when it is written first.
OrderDraw::Row OrderDraw::referenceActualRow()
{
    const Indexed x = indexed();
    const std::string p = name_("p"), w = name_("a"), v = name_("a");
    procedures_.push_back("\t\t" + p + "(%Iop/ " + w + " : " + kindWord(x.element.type->kind) + "; %Inp/ " + v +
                          " : Int) == [ %Stm [ LB = " + label_() + " => $O " + w + " = " + w + " + " + v +
                          " ^ $OLB = NEXT; LB = " + label_() + " => $OLB = RETURN ] ]\n");
    const Expr call = valueCall(literal(Kind::Int), writer(x.index, false, true));
    const bool referenceFirst = r_.chance(70);
    const std::string refText = "%Iop/ " + x.element.text + " | " + w, callText = "%Inp/ " + call.text + " | " + v;
    const Action show = shows(x.printed);
    const auto value = call.eval;
    const auto bound = x.element.at;
    return {{p + "(" + (referenceFirst ? refText + "; " + callText : callText + "; " + refText) + ");", writeln(x.printed)},
            [=](Machine& m) {
                Value* target = referenceFirst ? bound(m) : nullptr;
                const Value added = value(m);
                if (!target)
                    target = bound(m);
                store(*target, target->kind == Kind::String ? stringValue(known(*target).s + shown(added))
                                                            : intValue(known(*target).i + known(added).i));
                show(m);
            }};
}

// Strlen into an element whose index the call of its value writes: the
// target is taken first, as written.
OrderDraw::Row OrderDraw::strlenTargetRow()
{
    const Indexed x = indexed();
    static const std::vector<std::string> measured = {"abcd", "xyz", "q", ""};
    const std::string value = measured[static_cast<std::size_t>(r_.below(4))];
    const Expr call = valueCall(constant(Kind::String, quoted(value), stringValue(value)), writer(x.index, false, true));
    const Action show = shows(x.printed);
    const auto length = call.eval;
    const auto bound = x.element.at;
    return {{"Strlen(" + x.element.text + ", " + call.text + ");", writeln(x.printed)}, [=](Machine& m) {
                Value* target = bound(m);
                const auto n = static_cast<std::int32_t>(known(length(m)).s.size());
                store(*target, target->kind == Kind::String ? stringValue(std::to_string(n)) : intValue(n));
                show(m);
            }};
}

// Writeln of the operand, the call that writes it and the operand again.
OrderDraw::Row OrderDraw::itemsRow(Kind k)
{
    const Operand o = operand(k);
    const std::vector<Expr> printed = {read(o.read), valueCall(literal(k), o.call), read(o.read)};
    return {{writeln(printed)}, shows(printed)};
}

OrderDraw::Row OrderDraw::printerCall(Kind k, const std::vector<Expr>& actuals, const std::vector<int>& order,
                                      const Action& after, const std::vector<Expr>& printed)
{
    const std::vector<std::string> callee = actuals.size() == 4 ? printerOfFour(k) : actuals.size() == 3 ? printerOfThree(k) : printer(k);
    std::string text;
    std::vector<std::function<Value(Machine&)>> values;
    for (std::size_t i = 0; i < actuals.size(); ++i) {
        text += (i ? "; " : "") + std::string("%Inp/ ") + actuals[i].text + " | " +
                callee[1 + static_cast<std::size_t>(order[i])];
        values.push_back(actuals[i].eval);
    }
    const std::string tag = tag_;
    return {{callee[0] + "(" + text + ");", writeln(printed)}, [=](Machine& m) {
                // Computed as written, printed in the order of the formals.
                std::vector<std::string> got(values.size());
                for (std::size_t i = 0; i < values.size(); ++i)
                    got[static_cast<std::size_t>(order[i])] = shown(values[i](m));
                std::string line = tag;
                for (const std::string& g : got)
                    line += " " + g;
                m.out += line + "\n";
                after(m);
            }};
}

// Two value calls among the actuals of one call, each writing one variable,
// and a read of that variable after the first: the first call's write must
// come before the second call and the read, as written.
OrderDraw::Row OrderDraw::actualCallsRow(Kind k)
{
    const Operand o = operand(k);
    const Expr first = valueCall(literal(k), o.call);
    const Writer w = again(o);
    const bool reads = r_.chance(70);
    const Expr second = valueCall(reads ? read(o.read) : literal(k), w);
    const Expr later = read(o.read);
    // A second call whose value is a literal shows its place only by what
    // the read between the two finds.
    const bool between = r_.chance(35) || !reads;
    const std::vector<Expr> actuals =
        between ? std::vector<Expr>{first, later, second} : std::vector<Expr>{first, second, later};
    std::vector<int> order = {0, 1, 2};
    for (int i = 2; i > 0; --i)
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(r_.below(i + 1))]);
    const std::vector<Expr> printed = afterCall(o);
    return printerCall(k, actuals, order, shows(printed), printed);
}

// A value call first in a chain of operators, then a literal, then a read of
// what the call writes: the chain must still take what is before the read
// first. A String chain joins an Int or Float read as its text.
OrderDraw::Row OrderDraw::chainRow(Kind k)
{
    const Operand o = operand(k);
    const bool text = k != Kind::String && r_.chance(60);
    const Kind result = text ? Kind::String : k;
    const Expr call = valueCall(literal(result), o.call);
    const bool minus = result != Kind::String && r_.chance(30);
    Expr e = binary(call, minus ? "-" : "+", literal(result));
    if (r_.chance(30))
        e = binary(e, "+", literal(result));
    // A String read as it is is read where + reads it, after both operands:
    // a String made of it is computed where it stands.
    Expr later = read(o.read);
    if (k == Kind::String && r_.chance(50))
        later = bracketed(binary(later, "+", literal(k)));
    e = binary(e, "+", later);
    if (r_.chance(30))
        e = binary(e, "+", literal(result));
    if (!text && r_.chance(35)) {
        // The chain handed to a procedure beside the variable it read.
        const Expr other = read(o.read);
        const bool chainFirst = r_.chance(70);
        return printerCall(result, chainFirst ? std::vector<Expr>{e, other} : std::vector<Expr>{other, e},
                           {0, 1}, shows(afterCall(o)), afterCall(o));
    }
    return stored(at(result == Kind::String ? "t" : result == Kind::Int ? "m" : "x"), e, afterCall(o));
}

// An element whose index holds a value call, beside a read of what the call
// writes: the read, written first, comes before the call.
OrderDraw::Row OrderDraw::indexCallRow(Kind k)
{
    const Kind element = k == Kind::Int ? Kind::Int : Kind::String;
    const Operand o = operand(element);
    const Place array = at(element == Kind::String ? "e" : "i");
    const int index = r_.below(3);
    const Expr call = valueCall(constant(Kind::Int, num(index), intValue(index)), o.call);
    const auto base = array.at;
    const auto position = call.eval;
    const Expr indexed = {array.text + "[" + call.text + "]", kPrimary, element, [base, position](Machine& m) {
                              const std::size_t n = static_cast<std::size_t>(known(position(m)).i);
                              return base(m)->items.at(n);
                          }};
    const std::string key = element == Kind::String ? "e" : "i";
    std::vector<Expr> printed = {read(at(key + ".0")), read(at(key + ".1")), read(at(key + ".2"))};
    const std::vector<Expr> after = afterCall(o);
    printed.insert(printed.end(), after.begin(), after.end());
    if (r_.chance(35)) {
        const bool readFirst = r_.chance(80);
        const Expr left = read(o.read);
        return printerCall(element, readFirst ? std::vector<Expr>{left, indexed} : std::vector<Expr>{indexed, left},
                           {0, 1}, shows(printed), printed);
    }
    // The read with a literal after it: a String so made is computed where
    // it stands, not where the operator at last reads it.
    Expr left = read(o.read);
    if (element == Kind::String)
        left = binary(left, "+", literal(element));
    const Expr e = binary(left, "+", indexed);
    return stored(at(element == Kind::String ? "t" : "m"), e, printed);
}

// Two value calls whose values are literals, both writing one variable,
// beside each other in an operator or among a call's actuals: the first
// written runs first, though neither value depends on the other.
OrderDraw::Row OrderDraw::literalCallsRow(Kind k)
{
    const Operand o = operand(k);
    const bool text = k != Kind::String && r_.chance(40);
    const Kind result = text ? Kind::String : k;
    const Expr first = valueCall(literal(result), o.call);
    const Writer w = again(o);
    const Expr second = valueCall(literal(result), w);
    const std::vector<Expr> after = afterCall(o);
    if (r_.chance(40))
        return printerCall(result, {first, second}, r_.chance(50) ? std::vector<int>{0, 1} : std::vector<int>{1, 0},
                           shows(after), after);
    Expr e = binary(first, "+", second);
    if (r_.chance(40))
        e = binary(e, "+", read(o.read));
    const Place d = at(result == Kind::String ? "t" : result == Kind::Int ? "m" : "x");
    return stored(d, e, after);
}

Writer OrderDraw::say(const Expr& v)
{
    std::vector<std::string>& p = callees_["say"];
    if (p.empty()) {
        p = {name_("p"), name_("a")};
        procedures_.push_back("\t\t" + p[0] + "(%Inp/ " + p[1] + " : Int) == [ %Stm [ LB = " + label_() + " => " +
                              writeln({p[1]}) + " LB = " + label_() + " => $OLB = RETURN ] ]\n");
    }
    const auto value = v.eval;
    const std::string tag = tag_;
    return {p[0] + "(%Inp/ " + v.text + " | " + p[1] + ")", [value, tag](Machine& m) { m.out += tag + " " + shown(value(m)) + "\n"; }};
}

// Three or four actuals of a printer: the first and the last run calls that
// print, or the first reads what the last one's call writes, and a literal
// or two stand between them, which nothing changes. The first must still
// be computed before the last.
OrderDraw::Row OrderDraw::gapRow(Kind k)
{
    std::vector<Expr> actuals;
    std::vector<Expr> printed;
    if (r_.chance(50)) {
        const int first = r_.below(10), last = 10 + r_.below(90);
        actuals.push_back(valueCall(literal(k), say(r_.chance(50) ? constant(Kind::Int, num(first), intValue(first)) : read(at("n")))));
        actuals.push_back(literal(k));
        if (r_.chance(30))
            actuals.push_back(literal(k));
        actuals.push_back(valueCall(literal(k), say(constant(Kind::Int, num(last), intValue(last)))));
    } else {
        const Operand o = operand(k);
        actuals.push_back(read(o.read));
        actuals.push_back(literal(k));
        actuals.push_back(valueCall(literal(k), o.call));
        printed = afterCall(o);
    }
    std::vector<int> order;
    for (std::size_t i = 0; i < actuals.size(); ++i)
        order.push_back(static_cast<int>(i));
    for (int i = static_cast<int>(order.size()) - 1; i > 0; --i)
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(r_.below(i + 1))]);
    if (printed.empty())
        printed.push_back(read(at("n")));
    return printerCall(k, actuals, order, shows(printed), printed);
}

// A sum of more variables than the order's reckoning lists one by one,
// beside a call that writes one of them: a procedure's two actuals, or an
// operator's two operands. The sum is computed where it is written.
OrderDraw::Row OrderDraw::wideRow()
{
    if (wide_.empty())
        for (int i = 17 + r_.below(4); i > 0; --i) {
            const int v = 1 + r_.below(9);
            wide_.push_back(variable(name_("v"), basicType(Kind::Int)));
            start_.push_back({"w" + num(static_cast<long>(wide_.size()) - 1), num(v), intValue(v)});
        }
    Expr sum = read(wide_[0]);
    for (std::size_t i = 1; i < wide_.size(); ++i)
        sum = binary(sum, "+", read(wide_[i]));
    const Place& written = wide_[static_cast<std::size_t>(r_.below(static_cast<int>(wide_.size())))];
    const Expr call = valueCall(literal(Kind::Int), writer(written, true, false));
    const std::vector<Expr> printed = {read(written)};
    if (r_.chance(50))
        return printerCall(Kind::Int, r_.chance(70) ? std::vector<Expr>{sum, call} : std::vector<Expr>{call, sum}, {0, 1},
                           shows(printed), printed);
    return stored(at("m"), binary(bracketed(sum), "+", call), printed);
}

// An Int chain that takes a step first beside the call that writes what it
// read, then turns Float, then meets another call: its next step is taken
// first too, as a Float.
OrderDraw::Row OrderDraw::retypedRow()
{
    const Operand o = operand(Kind::Int);
    Expr e = binary(read(o.read), "+", valueCall(literal(Kind::Int), o.call));
    static const std::vector<std::string> halves = {"0.5", "1.5", "2.25", "0.75"};
    const std::string half = r_.pick(halves);
    e = binary(e, r_.chance(70) ? "+" : "*", constant(Kind::Float, half, floatValue(floatLiteral(half))));
    const std::string quarter = r_.pick(halves);
    const Writer second = r_.chance(50) ? bump() : say(read(o.read));
    e = binary(e, "+", valueCall(constant(Kind::Float, quarter, floatValue(floatLiteral(quarter))), second));
    std::vector<Expr> printed = afterCall(o);
    printed.push_back(read(at("g")));
    return stored(at("x"), e, printed);
}

void OrderDraw::shapesRow()
{
    static const Kind kinds[] = {Kind::String, Kind::Int, Kind::Int, Kind::Float};
    switch (r_.below(3)) {
    case 0: rows_.push_back(gapRow(kinds[r_.below(4)])); break;
    case 1: rows_.push_back(wideRow()); break;
    default: rows_.push_back(retypedRow()); break;
    }
}

void OrderDraw::callsRow()
{
    static const Kind kinds[] = {Kind::String, Kind::Int, Kind::Int, Kind::Float};
    const Kind k = kinds[r_.below(4)];
    switch (r_.below(20)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: rows_.push_back(actualCallsRow(k)); break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9: rows_.push_back(chainRow(k)); break;
    case 10:
    case 11:
    case 12:
    case 13: rows_.push_back(indexCallRow(k)); break;
    case 14:
    case 15:
    case 16: rows_.push_back(literalCallsRow(k)); break;
    default: rows_.push_back(strlenTargetRow()); break;
    }
}

void OrderDraw::row()
{
    // Strings most: g++ computes the two operands of their + from the right,
    // so a mistake in the order shows with them first.
    static const Kind kinds[] = {Kind::String, Kind::String, Kind::Int, Kind::Float};
    const Kind k = kinds[r_.below(4)];
    switch (r_.below(10)) {
    case 3:
    case 4: rows_.push_back(actualsRow(k)); break;
    case 5: rows_.push_back(parameterRow(k)); break;
    case 6: rows_.push_back(referenceActualRow()); break;
    case 7: rows_.push_back(strlenTargetRow()); break;
    case 8: rows_.push_back(itemsRow(k)); break;
    default: rows_.push_back(operatorRow(k)); break;
    }
}

Action OrderDraw::write(const std::function<void(const std::string&)>& line) const
{
    // Each row starts from the same values.
    std::string reset;
    std::vector<std::pair<Place, Value>> starts;
    for (const Start& s : start_) {
        reset += "$O " + at(s.key).text + " = " + s.text + " ^ ";
        starts.push_back({at(s.key), s.value});
    }
    const bool file = !fileWords_.empty();
    if (file) {
        line("Fopen(" + file_ + ", \"" + file_ + ".txt\");");
        line("Fwriteln(" + file_ + ", " + quoted(fileWords_) + ");");
        line("Fclose(" + file_ + ");");
        line("Fopen(" + file_ + ", \"" + file_ + ".txt\");");
    }
    std::vector<Action> runs;
    for (const Row& r : rows_) {
        line(reset + "$OLB = NEXT;");
        for (const std::string& l : r.lines)
            line(l);
        runs.push_back(r.run);
    }
    if (file)
        line("Fclose(" + file_ + ");");
    std::vector<std::pair<std::string, TypeRef>> locals;
    for (const auto& p : places_)
        locals.push_back({p.second.text, p.second.type});
    for (const Place& w : wide_)
        locals.push_back({w.text, w.type});
    const std::shared_ptr<Console> reader = reader_;
    const std::string words = fileWords_ + "\n";
    return [=](Machine& m) {
        Frame own;
        own.up = m.frame;
        for (const auto& l : locals)
            own.declare(l.first, shaped(l.second, false));
        *reader = Console(words);
        Frame* saved = m.frame;
        m.frame = &own;
        for (const Action& run : runs) {
            for (const auto& s : starts)
                store(*s.first.at(m), s.second);
            run(m);
        }
        m.frame = saved;
    };
}

}  // namespace

void Generator::writtenOrderKind(bool calls, bool shapes)
{
    kinds_.insert(shapes ? "order-shapes" : calls ? "order-calls" : "written-order");
    auto draw = std::make_shared<OrderDraw>(
        kinds_rng_, [this](const char* prefix) { return kindName(prefix); }, [this] { return kindLabel(); });
    if (calls)
        draw->tag("calls");
    if (shapes)
        draw->tag("shape");
    for (int n = (calls || shapes ? 3 : 2) + kinds_rng_.below(4); n > 0; --n) {
        if (shapes)
            draw->shapesRow();
        else if (calls)
            draw->callsRow();
        else
            draw->row();
    }
    const std::vector<std::string> locals = draw->locals(), types = draw->types();
    kindLocals_.insert(kindLocals_.end(), locals.begin(), locals.end());
    kindTypes_.insert(kindTypes_.end(), types.begin(), types.end());
    kindVars_.push_back(draw->shared());
    kindProcedures_.insert(kindProcedures_.end(), draw->procedures().begin(), draw->procedures().end());
    if (!input_)
        kindInput_ += draw->inputWords();
    kindMain_.push_back([this, draw] {
        act(draw->write([this](const std::string& statement) { line("LB = " + kindLabel() + " => " + statement); }));
    });
}

}  // namespace quvgen
