// The kinds of planted mistake of operators, required types, constants,
// names, and types and packages (planter.hpp).
#include "planter.hpp"

namespace quvgen::planting {

// ---- operators ------------------------------------------------------------

bool Planter::binaryOperator(const std::vector<std::string>& ops, const std::function<bool(const Sort&, const Sort&)>& accepts)
{
    // A negative index means no body could be chosen, so nothing is planted and the caller sees
    // false; every kind that works inside a body starts this way.
    const int b = body();
    if (b < 0)
        return false;
    const std::string op = rng_.pick(ops);
    Sort l, r;
    // Draws pairs of operand sorts until accepts rejects one, which is the mistake, or until more
    // than 100 tries have been counted; a skipped pair of named types is not counted.
    for (int tries = 0;; ++tries) {
        l = anySort();
        r = anySort();
        // Two named types of one kind may be the same structure, which equals.
        if (!l.basic() && !r.basic() && l.kind == r.kind && l.named != r.named)
            continue;
        if (!accepts(l, r) || tries > 100)
            break;
    }
    // If the last pair drawn is still accepted, the loop gave up without finding a wrong pair, so
    // the kind is not planted.
    if (accepts(l, r))
        return false;
    const Operand left = value(b, l);
    const Operand right = value(b, r);
    // "Mod" and the "$C" and "$V" forms are written through keyword(); any other operator is
    // written as it appears in ops.
    const std::string written = op == "Mod" ? keyword(rng_, "Mod") : op == "$C" || op == "$V" ? keyword(rng_, op.c_str()) : op;
    std::string expr = left.text + " " + written + " " + right.text;
    // Thirty percent of the time the whole expression is bracketed.
    if (rng_.chance(30))
        expr = "(" + expr + ")";
    // The diagnostic stands at the right operand. For "Mod" it names "%" and only the right
    // operand's type; other operators report both types, and "=<" is reported as "<=".
    if (op == "Mod")
        diag(kOperator, right.at, right.rule, "illegal op: % with operand has type " + typeName(right.sort));
    else
        diag(kOperator, right.at, right.rule,
             "illegal op: " + (op == "=<" ? std::string("<=") : op) + " with left operand has type " + typeName(left.sort) +
                 " and right operand has type " + typeName(right.sort));
    // The expression is handed to use(), which places it in body b.
    use(b, expr);
    return true;
}

bool Planter::unaryOperator(const std::string& op, const std::function<bool(const Sort&)>& accepts)
{
    const int b = body();
    if (b < 0)
        return false;
    Sort s;
    // Up to 100 draws, stopping at the first sort that accepts rejects.
    for (int tries = 0; tries < 100; ++tries) {
        s = anySort();
        if (!accepts(s))
            break;
    }
    // A sort that is still accepted after all the draws means no mistake was found.
    if (accepts(s))
        return false;
    // A literal after "-" is a negative literal, and only a variable is dereferenced.
    const Operand x = op == "-" || op == "*" ? variable(b, s) : value(b, s);
    // The diagnostic stands at the operand and reports the operator as written, e.g. "illegal op:
    // - with operand has type " followed by the operand's type name.
    diag(kOperator, x.at, x.rule, "illegal op: " + op + " with operand has type " + typeName(x.sort));
    use(b, op + x.text);
    return true;
}

bool Planter::ifThenElse()
{
    const int b = body();
    if (b < 0)
        return false;
    // The condition starts as Bool. In forty percent of cases it is redrawn until it is not Bool,
    // and then the wrong condition is a mistake of its own.
    Sort c, t, e;
    c.kind = Kind::Bool;
    if (rng_.chance(40))
        while (is(c, Kind::Bool))
            c = anySort();
    t = anySort();
    e = anySort();
    // With a Bool condition, the only mistake left is in the branches. The else sort is redrawn
    // until it differs from the then sort, and until the two are not non-basic types of one kind,
    // which could be the same structure.
    if (is(c, Kind::Bool))
        while (same(t, e) || (!t.basic() && !e.basic() && t.kind == e.kind))
            e = anySort();
    const Operand cond = value(b, c);
    // A non-Bool condition adds a type mismatch at the condition, on top of the operator
    // diagnostic below.
    if (!is(c, Kind::Bool))
        diag(kTypeMismatch, cond.at, cond.rule, "illegal type: " + typeName(c) + "is not match the required type:Bool");
    const Operand yes = value(b, t);
    const Operand no = value(b, e);
    // The operator diagnostic is always recorded at the else operand and reports all three types,
    // even when the branches happen to agree.
    diag(kOperator, no.at, no.rule,
         "illegal op: if then else with 1th operand has type " + typeName(c) + " and 2th operand has type " + typeName(t) +
             " and 3th operand has type " + typeName(e));
    // The else operand is bracketed in the text.
    use(b, keyword(rng_, "If") + " " + cond.text + " " + keyword(rng_, "Then") + " " + yes.text + " " + keyword(rng_, "Else") +
               " (" + no.text + ")");
    return true;
}

// An index into what is no array, or an array indexed by a Float.
bool Planter::index()
{
    const int b = body();
    if (b < 0)
        return false;
    // Only a named type whose kind is Array and which has exactly one dimension qualifies, so a
    // single index reaches an element.
    const auto array = anyNamed([](const TypeRef& t) { return t->kind == Kind::Array && t->dims.size() == 1; });
    // When such an array exists, half of the time it is indexed by a Float value. That records two
    // diagnostics at the index: a type mismatch against Int, and the operator mistake.
    if (array && rng_.chance(50)) {
        const Operand a = variable(b, *array);
        Sort f;
        f.kind = Kind::Float;
        const Operand i = value(b, f);
        diag(kTypeMismatch, i.at, i.rule, "illegal type: Floatis not match the required type:Int");
        diag(kOperator, i.at, i.rule, "illegal op: [] with left operand has type " + array->named + " and right operand has type Float");
        use(b, a.text + "[" + i.text + "]");
        return true;
    }
    // Otherwise a sort that is not a non-basic array is drawn and indexed by a value of a
    // default-made Sort, and the message reports that index as Integer.
    Sort s = anySort();
    while (!s.basic() && s.kind == Kind::Array)
        s = anySort();
    const Operand x = variable(b, s);
    Sort n;
    const Operand i = value(b, n);
    // The name of what is indexed stays as written: its mark goes.
    diag(kOperator, i.at, i.rule, "illegal op: [] with left operand has type " + typeName(s) + " and right operand has type Integer");
    use(b, x.typeset + "[" + i.text + "]");
    return true;
}

// A field of what has no such field, through a pointer or not.
bool Planter::field()
{
    const int b = body();
    if (b < 0)
        return false;
    // Each branch uses a fresh field name that no type declares, with a mark just before it. The
    // diagnostic stands at that name, not at the operand.
    const std::string name = fresh("fq");
    const int at = mark();
    const int r = rng_.below(3);
    // r picks one of three forms. If r is 1 but no pointer type fits, control falls through to the
    // third form, "." on any sort.
    if (r == 0) {
        // "->" on what is no pointer.
        Sort s = anySort();
        while (!s.basic() && s.kind == Kind::Pointer)
            s = anySort();
        const Operand x = variable(b, s);
        diag(kOperator, at, x.rule, "illegal op: -> with left operand has type " + typeName(s) + " and right fieldname is " + name);
        use(b, x.typeset + "->" + markText(at) + name);
        return true;
    }
    if (r == 1)
        if (const auto p = anyNamed([](const TypeRef& t) { return t->kind == Kind::Pointer && t->element && !t->element->name.empty(); })) {
            const Operand x = variable(b, *p);
            std::string pointee;
            // Looks up the pointer's declaration by name to learn its element's name. If several
            // types share the name, the last one wins.
            for (const TypeRef& t : map_.types)
                if (t->name == p->named)
                    pointee = t->element->name;
            // "->" through a real pointer is reported as "." on the pointee type, since the field
            // is missing from the pointee.
            diag(kOperator, at, x.rule, "illegal op: . with left operand has type " + pointee + " and right fieldname is " + name);
            use(b, x.typeset + "->" + markText(at) + name);
            return true;
        }
    Sort s = anySort();
    const Operand x = variable(b, s);
    diag(kOperator, at, x.rule, "illegal op: . with left operand has type " + typeName(s) + " and right fieldname is " + name);
    use(b, x.typeset + "." + markText(at) + name);
    return true;
}

bool Planter::assignment()
{
    const int b = body();
    if (b < 0)
        return false;
    Sort l, r;
    // Redraws until equalityAccepts rejects the pair and the two are not non-basic types of one
    // kind, so the assignment is surely ill-typed.
    do {
        l = anySort();
        r = anySort();
    } while (equalityAccepts(l, r) || (!l.basic() && !r.basic() && l.kind == r.kind));
    const Operand target = variable(b, l, true);
    const Operand from = value(b, r);
    diag(kOperator, from.at, from.rule,
         "illegal op: = with left operand has type " + typeName(l) + " and right operand has type " + typeName(r));
    // Unlike the operator kinds, this one is emitted as a labelled statement of its own through
    // element() rather than as an expression through use().
    element(b, "LB = " + label() + " => $O " + target.text + " = " + from.text + " ^ $OLB = NEXT;");
    return true;
}

// ---- required types -------------------------------------------------------

bool Planter::conditionType()
{
    const int b = body();
    if (b < 0)
        return false;
    Sort s = anySort();
    // Any sort except Bool serves as a wrong condition.
    while (is(s, Kind::Bool))
        s = anySort();
    const Operand c = value(b, s);
    diag(kTypeMismatch, c.at, c.rule, "illegal type: " + typeName(s) + "is not match the required type:Bool");
    // guarded() builds the statement that tests the condition, with "$OLB = NEXT" as its action.
    guarded(b, c.text, "$OLB = NEXT");
    return true;
}

bool Planter::writeItemType()
{
    const int b = body();
    if (b < 0)
        return false;
    // The wrong item is a Logic value, or sixty percent of the time a value of a named type when
    // one exists.
    Sort s;
    s.kind = Kind::Logic;
    if (rng_.chance(60))
        if (const auto named = anyNamed())
            s = *named;
    std::vector<std::string> items;
    // Zero to two items of kinds drawn from the first four Kind values come before it, so the
    // wrong item is not always the first in the list.
    for (int i = rng_.below(3); i > 0; --i) {
        Sort shown;
        shown.kind = static_cast<Kind>(rng_.below(4));
        items.push_back(value(b, shown).text);
    }
    const Operand x = value(b, s);
    items.push_back(x.text);
    // Zero or one Int literal follows the wrong item.
    for (int i = rng_.below(2); i > 0; --i)
        items.push_back(literalText(Kind::Int));
    diag(kTypeMismatch, x.at, x.rule, "illegal type: " + typeName(s) + "is not match the required type:Int or Float or String or Bool");
    std::string text;
    // Items are joined with ", ". For example, items "a" and "b" give "a, b".
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    // Writeln and Write are equally likely.
    element(b, "LB = " + label() + " => " + keyword(rng_, rng_.chance(50) ? "Writeln" : "Write") + "(" + text + ");");
    return true;
}


// ---- built-ins ------------------------------------------------------------

bool Planter::builtinOperandType()
{
    const int b = body();
    if (b < 0)
        return false;
    // r picks the built-in: 0 Fopen, 1 QUVEof, 2 Itoc, 3 Strlen, 4 Feof. Only Itoc and Strlen take
    // no stream, so only they skip the Stream local.
    const int r = rng_.below(5);
    const std::string file = r == 2 || r == 3 ? "" : local(b, keyword(rng_, "Stream"));
    // The sort each takes: Fopen's name and QUVEof's text a String, Itoc's
    // value an Int, Strlen's value a String, Feof's target a Bool itself.
    const Kind wanted = r == 2 ? Kind::Int : r == 4 ? Kind::Bool : Kind::String;
    // The operand's sort is redrawn until it is not the sort the chosen built-in wants.
    Sort s = anySort();
    while (is(s, wanted))
        s = anySort();
    // Indexed by r to give the required type named in the message for Fopen, QUVEof and Itoc.
    static const char* const names[] = {"String", "String", "Int", "String", "Bool"};
    // Feof's wrong sort is its target, so it is fetched as a variable, with the two extra flags
    // variable() takes.
    if (r == 4) {
        const Operand v = variable(b, s, true, true);
        diag(kTypeMismatch, v.at, v.rule, "illegal type: " + typeName(s) + "is not match the required type:Bool");
        element(b, "LB = " + label() + " => " + keyword(rng_, "Feof") + "(" + file + ", " + v.text + ");");
        return true;
    }
    // For Strlen the target comes from a default-made Sort, and the wrong sort is the String
    // operand in second place.
    if (r == 3) {
        Sort n;
        const Operand target = variable(b, n, true);
        const Operand x = value(b, s);
        diag(kTypeMismatch, x.at, x.rule, "illegal type: " + typeName(s) + "is not match the required type:String");
        element(b, "LB = " + label() + " => " + keyword(rng_, "Strlen") + "(" + target.text + ", " + x.text + ");");
        return true;
    }
    const Operand x = value(b, s);
    diag(kTypeMismatch, x.at, x.rule, "illegal type: " + typeName(s) + "is not match the required type:" + names[r]);
    // Itoc gets the wrong value first and a String variable as its target.
    if (r == 2) {
        Sort text;
        text.kind = Kind::String;
        element(b, "LB = " + label() + " => " + keyword(rng_, "Itoc") + "(" + x.text + ", " + variable(b, text, true).text + ");");
    } else {
        element(b, "LB = " + label() + " => " + keyword(rng_, r == 0 ? "Fopen" : "QUVEof") + "(" + file + ", " + x.text + ");");
    }
    return true;
}

bool Planter::builtinTargetType()
{
    const int b = body();
    if (b < 0)
        return false;
    // words gives what keyword() writes; named gives the spelling used in the message, which
    // differs for the two unget built-ins.
    static const char* const words[] = {"Read", "Fread", "Getc", "Getchar", "Strlen", "Ungetc", "Ungetchar", "Itoc"};
    static const char* const named[] = {"Read", "Fread", "Getc", "Getchar", "Strlen", "UnGetc", "UnGetChar", "Itoc"};
    const int r = rng_.below(8);
    // Ungetc, Ungetchar and Itoc (r of 5 to 7) want a String target. The others want a basic-type
    // target, so a named type stands as the wrong one.
    const bool text = r >= 5;  // these take only a String
    std::optional<Sort> s;
    if (!text)
        s = anyNamed();
    else
        for (Sort t = anySort(); !s; t = anySort())
            if (!is(t, Kind::String))
                s = t;
    // With no named type in the program, there is nothing wrong to offer the first five built-ins.
    if (!s)
        return false;
    // Fread, Getc and Ungetc take a stream before their target.
    const std::string file = r == 1 || r == 2 || r == 5 ? local(b, keyword(rng_, "Stream")) + ", " : "";
    std::string before;
    // Read sometimes lists another, well-typed target before the wrong one.
    if (r == 0 && rng_.chance(50)) {
        Sort n;
        n.kind = static_cast<Kind>(rng_.below(4));
        before = variable(b, n, true).text + ", ";
    }
    if (r == 7)
        before = literalText(Kind::Int) + ", ";
    // Getc, Getchar and Ungetchar fetch their target with variable()'s fourth flag set.
    const Operand v = variable(b, *s, true, r == 2 || r == 3 || r == 6);
    // Strlen also takes a String literal after the target.
    const std::string after = r == 4 ? ", " + literalText(Kind::String) : "";
    diag(kTypeMismatch, v.at, v.rule,
         std::string(named[r]) + " cannot take the variable " + v.typeset + ", whose type is " + typeName(*s) +
             ": it takes only a variable of type " + (text ? "String" : "Int or Float or String or Bool"));
    element(b, "LB = " + label() + " => " + keyword(rng_, words[r]) + "(" + file + before + v.text + after + ");");
    return true;
}

// ---- constants ------------------------------------------------------------

bool Planter::constantAddress()
{
    const int b = body();
    // Both a body and a Constants part are needed, since the constant may be declared there.
    if (b < 0 || partSite(Site::Sort::Constants) < 0)
        return false;
    std::vector<const Var*> constants;
    // A body variable with a non-empty literal counts as a constant here.
    for (const Var& v : map_.bodies[b].vars)
        if (!v.literal.empty())
            constants.push_back(&v);
    std::string name;
    Sort s;
    // Sixty percent of the time an existing constant is used. Otherwise a fresh one of kind 0 to 4
    // is declared in the Constants part.
    if (!constants.empty() && rng_.chance(60)) {
        const Var& v = *rng_.pick(constants);
        name = v.name;
        s = sortOf(v.type);
    } else {
        s.kind = static_cast<Kind>(rng_.below(5));
        name = fresh("Mq");
        item(Site::Sort::Constants, name + " = " + literalText(s.kind) + " : " + typeText(s));
    }
    // The pointer local is typed as a pointer to the constant's type, so only the "&" is wrong.
    const std::string pointer = local(b, keyword(rng_, "Point") + "(" + typeText(s) + ")");
    const int at = mark();
    diag(kTypeMismatch, at, "variable",
         "The address of constant " + name + " cannot be taken: a pointer to it could change the constant");
    // The mark stands between "&" and the name, where the diagnostic points.
    element(b, "LB = " + label() + " => $O " + pointer + " = &" + markText(at) + name + " ^ $OLB = NEXT;");
    return true;
}

bool Planter::constantValue()
{
    if (partSite(Site::Sort::Constants) < 0)
        return false;
    Sort declared, given;
    // Redraws until equalityAccepts rejects the declared and given kinds, so the value cannot fit
    // the declared type.
    do {
        declared.kind = static_cast<Kind>(rng_.below(5));
        given.kind = static_cast<Kind>(rng_.below(5));
    } while (equalityAccepts(declared, given));
    const std::string name = fresh("Mq");
    const int at = mark();
    std::string text = literalText(given.kind);
    std::string rule = "constant1";
    std::string shown = quotedLiteral(text);
    // Forty percent of numeric values are negated. The mark then goes between "-" and the digits
    // and the rule is "constant"; otherwise the mark precedes the literal and the rule is
    // "constant1". For example, text "7" is written as "-", the mark, then "7", and the message
    // shows -7.
    if (numeric(given) && rng_.chance(40)) {
        shown = "-" + text;
        text = "-" + markText(at) + text;
        rule = "constant";
    } else {
        text = markText(at) + text;
    }
    diag(kTypeMismatch, at, rule,
         "Constant " + name + " is declared of type " + typeName(declared) + " but its value " + shown + " has type " + typeName(given));
    item(Site::Sort::Constants, name + " = " + text + " : " + typeText(declared));
    return true;
}

// Finds or declares a constant for body b. It returns the constant's name and the mark at its
// declaration, and sets s to its sort when s was empty.
std::optional<std::pair<std::string, int>> Planter::constant(int b, std::optional<Sort>& s)
{
    if (partSite(Site::Sort::Constants) < 0)
        return std::nullopt;
    std::vector<const Var*> found;
    // A candidate must have a literal, be listed in map_.constants and, if s is given, have the
    // same sort as s.
    for (const Var& v : map_.bodies[b].vars)
        if (!v.literal.empty() && map_.constants.count(v.name) && (!s || same(sortOf(v.type), *s)))
            found.push_back(&v);
    const int at = mark();
    if (!found.empty() && rng_.chance(60)) {
        const Var& v = *rng_.pick(found);
        // An existing constant gets the new mark's text appended to the items_ list at the index
        // map_.constants gives it. This lets the diagnostic point back to it.
        items_[static_cast<std::size_t>(map_.constants.at(v.name))].push_back(markText(at));
        s = sortOf(v.type);
        return std::make_pair(v.name, at);
    }
    // With no wanted sort, a kind from 0 to 4 is drawn and reported back through s.
    if (!s) {
        Sort k;
        k.kind = static_cast<Kind>(rng_.below(5));
        s = k;
    }
    const std::string name = fresh("Mq");
    // The fresh constant's declaration carries the mark before its name.
    item(Site::Sort::Constants, markText(at) + name + " = " + literalText(s->kind) + " : " + typeText(*s));
    return std::make_pair(name, at);
}

// A write into a constant: an assignment, a receive, a built-in that stores,
// a procedure's call or a process's start that takes it by %Iop/. The
// diagnostic stands at the constant's name and points to its declaration.
bool Planter::constantWrite()
{
    // Assignments most, as they are written most.
    const int drawn = rng_.below(14);
    // drawn from 0 to 2 gives r 0, so assignment has chance 3/14 and each r from 1 to 11 has 1/14.
    // For example, drawn 5 gives r 3, which is Fread.
    const int r = drawn < 3 ? 0 : drawn - 2;
    std::optional<Sort> s;
    static const char* const builtins[] = {"Read", "Fread", "Getc", "Getchar", "Strlen", "Itoc", "Feof"};
    // r of 2 to 8 indexes builtins at r - 2. Any other r has no word.
    const std::string word = r >= 2 && r <= 8 ? builtins[r - 2] : "";
    // Itoc and Feof store a fixed sort, so the constant must be of that sort.
    if (word == "Itoc" || word == "Feof") {
        Sort k;
        k.kind = word == "Itoc" ? Kind::String : Kind::Bool;
        s = k;
    }
    // A start needs the processes declared before the body is walked.
    int b = body([&](const Body& x) { return r != 11 || x.afterProcesses; });
    if (b < 0)
        return false;
    // s may be empty here, and constant() fills it in. From here on *s is the constant's sort.
    const auto k = constant(b, s);
    if (!k)
        return false;
    const std::string& name = k->first;
    // A second mark at the written name. The diagnostic stands here and refers back to the
    // declaration's mark.
    const int at = mark();
    const std::string written = markText(at) + name;
    std::string writer;
    if (r == 0) {
        // An assignment, now and then to the constant in brackets.
        Sort from = *s;
        // Thirty percent of numeric assignments store a value of the other numeric kind, Int for
        // Float and Float for Int.
        if (numeric(*s) && rng_.chance(30))
            from.kind = s->kind == Kind::Int ? Kind::Float : Kind::Int;
        writer = "the assignment stores into it";
        element(b, "LB = " + label() + " => $O " + (rng_.chance(25) ? "(" + written + ")" : written) + " = " +
                       value(b, from).text + " ^ $OLB = NEXT;");
    } else if (r == 1) {
        // A receive: in a process of the program with a channel of the
        // constant's type, or in one of the mistake's own.
        writer = "the receive from inq stores into it";
        const std::string statement = "LB = " + label() + " => $O inq ? " + written + " ^ $OLB = NEXT;";
        // Sixty percent of the time the receive goes into a process body whose input channel has
        // the constant's sort. Otherwise ownProcess() supplies one, and its failure cancels the
        // kind.
        const int process = body([&](const Body& x) { return x.in && same(sortOf(x.in), *s); });
        if (process >= 0 && rng_.chance(60))
            element(process, statement);
        else if (!ownProcess(*s, std::nullopt, {}, {statement}))
            return false;
    } else if (r <= 8) {
        writer = word + " stores into it";
        std::string operands;
        // Operands follow each built-in's form: Read and Getchar take only the target; Fread, Getc
        // and Feof a stream first; Strlen a String after; Itoc an Int before.
        if (word == "Read" || word == "Getchar")
            operands = written;
        else if (word == "Fread" || word == "Getc" || word == "Feof")
            operands = local(b, keyword(rng_, "Stream")) + ", " + written;
        else if (word == "Strlen")
            operands = written + ", " + literalText(Kind::String);
        else
            operands = literalText(Kind::Int) + ", " + written;
        const std::string call = keyword(rng_, word.c_str()) + "(" + operands + ")";
        // Now and then for a value, where Feof gives none.
        if (rng_.chance(25) && word != "Feof")
            use(b, "(?" + literalText(Kind::Int) + " : " + call + ")", Sort());
        else
            element(b, "LB = " + label() + " => " + call + ";");
    } else if (r <= 10) {
        // A procedure's call that takes it by %Iop/, for a formal of its type.
        if (partSite(Site::Sort::Procedures) < 0)
            return false;
        // A fresh procedure with zero to two random formals and one %Iop/ formal of the constant's
        // sort, inserted at position taken.
        Callee c;
        c.name = fresh("mqp");
        for (int i = rng_.below(3); i > 0; --i)
            c.formals.push_back({rng_.chance(40), fresh("aq"), anySort(), -1});
        const std::size_t taken = static_cast<std::size_t>(rng_.below(static_cast<int>(c.formals.size()) + 1));
        c.formals.insert(c.formals.begin() + static_cast<long>(taken), {true, fresh("aq"), *s, -1});
        item(Site::Sort::Procedures, c.name + "(" + headOf(c.formals) + ") == [ %Stm [ LB = " + label() + " => $OLB = RETURN ] ]");
        std::vector<Actual> actuals = fittingActuals(b, c);
        // Relies on fittingActuals() giving one actual per formal, in order, so the one at taken
        // is replaced by the constant.
        actuals[taken].value.text = written;
        std::string text;
        for (const Actual& a : actuals)
            text += (text.empty() ? "" : "; ") + keyword(rng_, a.iop ? "%Iop/" : "%Inp/") + " " + a.value.text + " | " + a.formal;
        writer = "the call of " + c.name + " takes it by %Iop";
        // r of 10 calls the procedure for a value inside the "(?" form; r of 9 calls it as a
        // statement.
        if (r == 10)
            use(b, "(?" + literalText(Kind::Int) + " : " + c.name + "(" + text + "))", Sort());
        else
            element(b, "LB = " + label() + " => " + c.name + "(" + text + ");");
    } else {
        // A start that takes it by %Iop/, beside a start of the same process
        // that takes a variable.
        if (partSite(Site::Sort::Processes) < 0)
            return false;
        // r of 11: a fresh process with one %Iop/ formal, and two fresh control locals of NM.
        const std::string process = fresh("mqw"), formal = fresh("aq"), first = fresh("mqc"), second = fresh("mqc");
        item(Site::Sort::Processes, process + "(" + keyword(rng_, "%Iop/") + " " + formal + " : " + typeText(*s) +
                                        ") == [ %Stm [ LB = " + label() + " => $OLB = STOP ] ]");
        items_[map_.bodies[b].locals].push_back(first + ", " + second + " : " + keyword(rng_, "NM"));
        // Both controls are bound to the process before the parallel start. This needs a body
        // after the processes, which the filter on body() ensured.
        element(b, "LB = " + label() + " => $O " + first + " == " + process + " ^ $O " + second + " == " + process + " ^ $OLB = NEXT;");
        const std::string other = second + "(%Iop/ " + variable(b, *s, true).text + " | " + formal + ")";
        const std::string mine = first + "(%Iop/ " + written + " | " + formal + ")";
        // The constant's start and a variable's start are listed in random order inside "|| [ ]".
        element(b, "LB = " + label() + " => || [ " + (rng_.chance(50) ? mine + "; " + other : other + "; " + mine) + " ];");
        writer = "the start of " + first + " takes it by %Iop";
    }
    // The message names how the constant is written, then gives the line and column of its
    // declaration mark.
    diag(kReference, at, "variable",
         "Constant " + name + " can't be written: " + writer + "!\n\tsee Line: " + lineOf(k->second) + ", Col: " + columnOf(k->second));
    return true;
}

// ---- names ----------------------------------------------------------------

bool Planter::undeclaredVariable()
{
    const int b = body();
    if (b < 0)
        return false;
    // Fresh names for undeclared symbols use "mqz" for variables and "Mqz" for types, so they
    // cannot clash with declared ones.
    const std::string name = fresh("mqz");
    const int at = mark();
    diag(kUndeclared, at, "variable", "Symbol " + name + " hasn't been declared before!");
    // Thirty percent of the time the name is assigned to; otherwise it is read as a value.
    if (rng_.chance(30))
        element(b, "LB = " + label() + " => $O " + markText(at) + name + " = " + value(b, anySort(false)).text + " ^ $OLB = NEXT;");
    else
        use(b, markText(at) + name);
    return true;
}

bool Planter::undeclaredProcedure()
{
    const int b = body();
    if (b < 0)
        return false;
    const std::string name = fresh("mqz");
    const int at = mark();
    diag(kUndeclared, at, "procCall", "Symbol " + name + " hasn't been declared before!");
    // Called half the time as a statement and half inside the "(?" value form.
    if (rng_.chance(50))
        element(b, "LB = " + label() + " => " + markText(at) + name + "( );");
    else
        use(b, "(?" + literalText(Kind::Int) + " : " + markText(at) + name + "( ))", Sort());
    return true;
}

bool Planter::undeclaredType()
{
    const int b = body();
    if (b < 0)
        return false;
    const std::string name = fresh("Mqz");
    const int at = mark();
    diag(kUndeclared, at, "type", "Symbol " + name + " hasn't been declared before!");
    // Thirty percent of the time the unknown type is the element of a two-element array, with the
    // mark still before the name.
    const std::string typed = rng_.chance(30) ? keyword(rng_, "Array") + "(" + markText(at) + name + "; 2)" : markText(at) + name;
    // The type is used in one of three places: a local's declaration, a NewDec, or a record field
    // in the Types part.
    switch (rng_.below(3)) {
    case 0: local(b, typed); break;
    case 1:
        element(b, "LB = " + label() + " => $O " + keyword(rng_, "NewDec") + "(" + fresh() + " : " + typed + ") ^ $OLB = NEXT;");
        break;
    default:
        if (partSite(Site::Sort::Types) < 0)
            return false;
        item(Site::Sort::Types, fresh("Mq") + " = " + keyword(rng_, "Record") + "(" + fresh("fq") + " : " + typed + ")");
        break;
    }
    return true;
}

bool Planter::undeclaredFile()
{
    const int b = body();
    if (b < 0)
        return false;
    const std::string name = fresh("mqz");
    const int at = mark();
    // A file is checked under the "procCall" rule like a procedure, as the first operand of
    // Fclose, Fwriteln or Getc.
    diag(kUndeclared, at, "procCall", "Symbol " + name + " hasn't been declared before!");
    const std::string file = markText(at) + name;
    switch (rng_.below(3)) {
    case 0: element(b, "LB = " + label() + " => " + keyword(rng_, "Fclose") + "(" + file + ");"); break;
    case 1:
        element(b, "LB = " + label() + " => " + keyword(rng_, "Fwriteln") + "(" + file + ", " + literalText(Kind::Int) + ");");
        break;
    default: {
        Sort text;
        text.kind = Kind::String;
        element(b, "LB = " + label() + " => " + keyword(rng_, "Getc") + "(" + file + ", " + variable(b, text, true, true).text + ");");
        break;
    }
    }
    return true;
}

bool Planter::undeclaredChannel()
{
    const int b = body();
    if (b < 0)
        return false;
    const std::string name = fresh("mqz");
    const int at = mark();
    // Two diagnostics are recorded: the unknown name, and the operator. The left type in the
    // operator message is empty, since the channel has no type.
    diag(kUndeclared, at, "assignmentEquation", "Symbol " + name + " hasn't been declared before!");
    const bool sending = rng_.chance(50);
    // A send takes a value and a receive a variable, of any sort.
    const Operand x = sending ? value(b, anySort()) : variable(b, anySort(), true);
    diag(kOperator, x.at, x.rule,
         std::string("illegal op: ") + (sending ? "!" : "?") + " with left operand has type  and right operand has type " + typeName(x.sort));
    element(b, "LB = " + label() + " => $O " + markText(at) + name + (sending ? " ! " : " ? ") + x.text + " ^ $OLB = NEXT;");
    return true;
}

bool Planter::undeclaredControl()
{
    const std::string name = fresh("mqz");
    const int at = mark();
    // Half the time an undeclared control is bound to a process. This needs a process of the
    // mistake's own and a body after the processes.
    if (rng_.chance(50)) {
        const auto p = ownProcess(std::nullopt, std::nullopt, {}, {});
        const int b = body([](const Body& x) { return x.afterProcesses; });
        if (!p || b < 0)
            return false;
        // The operator diagnostic stands at the process name, the undeclared one at the control.
        const int process = mark();
        diag(kUndeclared, at, "assignmentEquation", "Symbol " + name + " hasn't been declared before!");
        diag(kOperator, process, "assignmentEquation", "illegal op: == with operand has type ");
        element(b, "LB = " + label() + " => $O " + markText(at) + name + " == " + markText(process) + p->name + " ^ $OLB = NEXT;");
        return true;
    }
    // Otherwise the undeclared control is deleted, and both diagnostics share one mark.
    const int b = body();
    if (b < 0)
        return false;
    diag(kUndeclared, at, "assignmentEquation", "Symbol " + name + " hasn't been declared before!");
    diag(kOperator, at, "assignmentEquation", "illegal op: delete with operand has type ");
    element(b, "LB = " + label() + " => $O " + keyword(rng_, "Delete") + "(" + markText(at) + name + ") ^ $OLB = NEXT;");
    return true;
}

bool Planter::undeclaredFather()
{
    if (partSite(Site::Sort::Packages) < 0)
        return false;
    const std::string name = fresh("mqz");
    const int at = mark();
    diag(kUndeclared, at, "declFather", "Symbol " + name + " hasn't been declared before!");
    // A fresh package whose %Father list holds only the undeclared name.
    item(Site::Sort::Packages, keyword(rng_, "%Pack") + " [ " + fresh("mqk") + " : %Father [ " + markText(at) + name + " ] ]");
    return true;
}

bool Planter::redeclaredLocal()
{
    const int b = body();
    if (b < 0)
        return false;
    int first = -1;
    // local() declares the first local and reports its mark through first. The repeat gets its own
    // mark, and redeclared() links the two.
    const std::string name = local(b, typeText(anySort()), &first);
    const int again = mark();
    redeclared(again, name, first);
    // The repeat is either another entry in the body's locals part or a NewDec statement, with a
    // type drawn anew.
    if (rng_.chance(50))
        items_[map_.bodies[b].locals].push_back(markText(again) + name + " : " + typeText(anySort()));
    else
        element(b, "LB = " + label() + " => $O " + keyword(rng_, "NewDec") + "(" + markText(again) + name + " : " +
                       typeText(anySort()) + ") ^ $OLB = NEXT;");
    return true;
}

bool Planter::redeclaredType()
{
    if (partSite(Site::Sort::Types) < 0)
        return false;
    const std::string name = fresh("Mq");
    // Both marks are taken before any text, so the first declaration and the repeat each carry
    // one.
    const int first = mark(), again = mark();
    item(Site::Sort::Types, markText(first) + name + " = " + typeText(anySort(false)));
    // Half the time another type is declared between the two, so the repeat is not always
    // adjacent.
    if (rng_.chance(50))
        item(Site::Sort::Types, fresh("Mq") + " = " + typeText(anySort(false)));
    item(Site::Sort::Types, markText(again) + name + " = " + typeText(anySort(false)));
    redeclared(again, name, first);
    return true;
}

bool Planter::redeclaredProcedure()
{
    // ownProcedure() declares a procedure whose name and declaration mark are reused for the
    // repeat.
    const auto c = ownProcedure(2, 0);
    if (!c)
        return false;
    const int again = mark();
    item(Site::Sort::Procedures, markText(again) + c->name + "( ) == [ %Stm [ LB = " + label() + " => $OLB = RETURN ] ]");
    redeclared(again, c->name, c->at);
    return true;
}

bool Planter::parameterTwice()
{
    std::vector<Formal> formals;
    // One to three formals, each with its own mark.
    for (int i = 1 + rng_.below(3); i > 0; --i)
        formals.push_back({rng_.chance(40), fresh("aq"), anySort(), mark()});
    const int original = rng_.below(static_cast<int>(formals.size()));
    // The repeat copies a formal's name but gets a new mark, iop flag and sort, so only the name
    // matches.
    Formal twice = formals[static_cast<std::size_t>(original)];
    const int first = twice.at;
    twice.at = mark();
    twice.iop = rng_.chance(40);
    twice.sort = anySort();
    // Always inserted after the original. For example, with three formals and original 1, the
    // offset is 1 plus 0 or 1, giving position 2 or 3.
    formals.insert(formals.begin() + original + 1 + rng_.below(static_cast<int>(formals.size()) - original), twice);
    const bool process = rng_.chance(40);
    if (partSite(process ? Site::Sort::Processes : Site::Sort::Procedures) < 0)
        return false;
    // Two diagnostics at the repeat: the redeclaration, and the parameter-twice message.
    redeclared(twice.at, twice.name, first);
    diag(kOther, twice.at, "defName", kSemantic[kParamTwice]);
    item(process ? Site::Sort::Processes : Site::Sort::Procedures,
         fresh(process ? "mqw" : "mqp") + "(" + headOf(formals) + ") == [ %Stm [ LB = " + label() + " => $OLB = " +
             (process ? "STOP" : "RETURN") + " ] ]");
    return true;
}

bool Planter::referenceKind()
{
    const int b = body();
    if (b < 0)
        return false;
    const int at = mark();
    // Each case declares a symbol of one kind, records where it was declared, and uses it as
    // another kind. reference() gets the use's mark, the rule, and both kinds.
    switch (rng_.below(6)) {
    case 0: {
        // A local called as a procedure.
        int declared = -1;
        const std::string name = local(b, typeText(anySort(false)), &declared);
        reference(at, "procCall", name, kRefProcedure, kDefLocal, declared);
        element(b, "LB = " + label() + " => " + markText(at) + name + "( );");
        return true;
    }
    case 1: {
        // A procedure read as a variable.
        const auto c = ownProcedure(2, 0);
        if (!c)
            return false;
        reference(at, "variable", c->name, kRefVariable, kDefProcedure, c->at);
        use(b, markText(at) + c->name);
        return true;
    }
    case 2: {
        // A type read as a variable.
        if (partSite(Site::Sort::Types) < 0)
            return false;
        const std::string name = fresh("Mq");
        const int declared = mark();
        item(Site::Sort::Types, markText(declared) + name + " = " + typeText(anySort(false)));
        reference(at, "variable", name, kRefVariable, kDefType, declared);
        use(b, markText(at) + name);
        return true;
    }
    case 3: {
        // A local as the type of another.
        int declared = -1;
        const std::string name = local(b, typeText(anySort(false)), &declared);
        reference(at, "type", name, kRefType, kDefLocal, declared);
        items_[map_.bodies[b].locals].push_back(fresh() + " : " + markText(at) + name);
        return true;
    }
    case 4: {
        // A local, or a constant of its own, as a file.
        int declared = -1;
        std::string name;
        int def = kDefLocal;
        // Half the time, when a Constants part exists, the file is a fresh constant instead of a
        // local.
        if (rng_.chance(50) && partSite(Site::Sort::Constants) >= 0) {
            name = fresh("Mq");
            declared = mark();
            def = kDefConstant;
            const Kind k = static_cast<Kind>(rng_.below(5));
            Sort s;
            s.kind = k;
            item(Site::Sort::Constants, markText(declared) + name + " = " + literalText(k) + " : " + typeText(s));
        } else {
            name = local(b, typeText(anySort(false)), &declared);
        }
        reference(at, "procCall", name, kRefFile, def, declared);
        element(b, "LB = " + label() + " => " + keyword(rng_, "Fclose") + "(" + markText(at) + name + ");");
        return true;
    }
    default: {
        // A procedure as a package's father.
        if (partSite(Site::Sort::Packages) < 0)
            return false;
        const auto c = ownProcedure(2, 0);
        if (!c)
            return false;
        reference(at, "declFather", c->name, kRefPackage, kDefProcedure, c->at);
        item(Site::Sort::Packages, keyword(rng_, "%Pack") + " [ " + fresh("mqk") + " : %Father [ " + markText(at) + c->name + " ] ]");
        return true;
    }
    }
}

bool Planter::ambiguous()
{
    if (partSite(Site::Sort::Packages) < 0)
        return false;
    // Two packages each declare x in their %Loc part. A third names both as fathers, and its
    // procedure assigns to x, so x has two equally near declarations.
    const std::string a = fresh("mqk"), b = fresh("mqk"), x = fresh();
    const int first = mark(), second = mark(), at = mark();
    Sort s1, s2;
    // The two x's take kinds drawn from the first two Kind values.
    s1.kind = static_cast<Kind>(rng_.below(2));
    s2.kind = static_cast<Kind>(rng_.below(2));
    item(Site::Sort::Packages, keyword(rng_, "%Pack") + " [ " + a + " : %Loc [ " + markText(first) + x + " : " + typeText(s1) + " ] ]");
    item(Site::Sort::Packages, keyword(rng_, "%Pack") + " [ " + b + " : %Loc [ " + markText(second) + x + " : " + typeText(s2) + " ] ]");
    item(Site::Sort::Packages, keyword(rng_, "%Pack") + " [ " + fresh("mqk") + " : %Father [ " + a + ", " + b + " ] %Proc [ " +
                                   fresh("mqp") + "( ) == [ %Stm [ LB = " + label() + " => $O " + markText(at) + x + " = " +
                                   literalText(Kind::Int) + " ^ $OLB = RETURN ] ] ] ]");
    // The message lists the line and column of both declarations, the first as the one chosen.
    diag(kAmbiguous, at, "variable",
         "Symbol " + x + " has too many reference! we will choose the first reference as the result!\n\tsee Line: " + lineOf(first) +
             ", Col: " + columnOf(first) + "\tsee Line: " + lineOf(second) + ", Col: " + columnOf(second));
    return true;
}

// ---- types, packages and literals -------------------------------------

bool Planter::channelRecordParameter()
{
    if (partSite(Site::Sort::Processes) < 0)
        return false;
    const bool input = rng_.chance(50);
    const int at = mark();
    // The channel is named inq for input and out for output. Its NM index sits in the first or the
    // second bracket slot to match.
    const std::string name = input ? "inq" : "out";
    const bool record = rng_.chance(70);
    std::string fields;
    for (int i = 1 + rng_.below(2); i > 0; --i) {
        // A union holds no String.
        Sort f = anySort(false);
        // A String field becomes Int in a union.
        if (!record && is(f, Kind::String))
            f.kind = Kind::Int;
        fields += (fields.empty() ? "" : "; ") + fresh("fq") + " : " + typeText(f);
    }
    const std::string type = keyword(rng_, record ? "Record" : "Union") + "(" + fields + ")";
    // Records or unions as a channel's element type are the mistake, marked at the channel's name.
    diag(kOther, at, "defName", kSemantic[kChannelRecord]);
    item(Site::Sort::Processes, fresh("mqw") + "(" + keyword(rng_, "%Chn/") + " " + markText(at) + name +
                                    (input ? "(k : NM, *) : " : "(*, k : NM) : ") + type + ") == [ %Stm [ LB = " + label() +
                                    " => $OLB = STOP ] ]");
    return true;
}

bool Planter::typeRefersToItself()
{
    if (partSite(Site::Sort::Types) < 0)
        return false;
    const std::string name = fresh("Mq");
    const int at = mark();
    std::string type;
    // Four forms: a pointer to itself, a bare self-name, or an array of itself or of pointers to
    // itself. The mark stands at the self-name in the first two and at the array size, from 2 to
    // 4, in the others.
    switch (rng_.below(4)) {
    case 0: type = keyword(rng_, "Point") + "(" + markText(at) + name + ")"; break;
    case 1: type = markText(at) + name; break;
    case 2: type = keyword(rng_, "Array") + "(" + name + "; " + markText(at) + std::to_string(2 + rng_.below(3)) + ")"; break;
    default:
        type = keyword(rng_, "Array") + "(" + keyword(rng_, "Point") + "(" + name + "); " + markText(at) + std::to_string(2 + rng_.below(3)) + ")";
        break;
    }
    diag(kOther, at, "type", kSemantic[kSelfReference]);
    item(Site::Sort::Types, name + " = " + type);
    return true;
}

// A record or union that holds itself, in a field, an element or a record
// of a field, not through a pointer: the diagnostic stands at the union's
// keyword, or at the record's last field, whose name follows its type.
bool Planter::typeHoldsItself()
{
    if (partSite(Site::Sort::Types) < 0)
        return false;
    const std::string name = fresh("Mq");
    const bool isUnion = rng_.chance(30);
    std::string holder;
    // holder is the field that holds the type without a pointer: the type itself, an array of it,
    // or a record with a field of it.
    switch (rng_.below(4)) {
    case 0: holder = name; break;
    case 1: holder = keyword(rng_, "Array") + "(" + name + "; " + std::to_string(2 + rng_.below(3)) + ")"; break;
    case 2: holder = keyword(rng_, "Record") + "(" + fresh("fq") + " : " + keyword(rng_, "Int") + "; " + fresh("fq") + " : " + name + ")"; break;
    default: holder = keyword(rng_, "Record") + "(" + fresh("fq") + " : " + name + ")"; break;
    }
    std::vector<std::pair<std::string, std::string>> fields;
    for (int i = rng_.below(3); i > 0; --i) {
        Sort f = anySort(false);
        // A String field of a union becomes Float.
        if (isUnion && is(f, Kind::String))
            f.kind = Kind::Float;
        // Twenty percent of the other fields point to the type, which is allowed and does not
        // count as holding it.
        fields.push_back({fresh("fq"), rng_.chance(20) ? keyword(rng_, "Point") + "(" + name + ")" : typeText(f)});
    }
    // The holder is inserted at a random position among the other fields.
    fields.insert(fields.begin() + rng_.below(static_cast<int>(fields.size()) + 1), {fresh("fq"), holder});
    const int at = mark();
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i)
        text += (i ? "; " : "") + std::string(!isUnion && i + 1 == fields.size() ? markText(at) : "") + fields[i].first + " : " +
                fields[i].second;
    diag(kOther, at, "type", kSemantic[kInfinite]);
    item(Site::Sort::Types, name + " = " + (isUnion ? markText(at) : "") + keyword(rng_, isUnion ? "Union" : "Record") + "(" + text + ")");
    return true;
}

bool Planter::fieldTwice()
{
    const int b = body();
    if (b < 0)
        return false;
    std::vector<std::string> names;
    for (int i = 1 + rng_.below(3); i > 0; --i)
        names.push_back(fresh("fq"));
    const int at = mark();
    // again, from 1 to the number of names, is the position of the repeated field among
    // names.size() + 1 fields.
    const std::size_t again = 1 + static_cast<std::size_t>(rng_.below(static_cast<int>(names.size())));
    std::string fields;
    for (std::size_t i = 0; i <= names.size(); ++i) {
        // Before position again, field i is names[i]. At again the mark precedes one of the names
        // already written. After it, names shift back by one. For example, names {a, b} with again
        // 1 give a, marked a, b.
        const std::string name = i == again ? markText(at) + names[static_cast<std::size_t>(rng_.below(static_cast<int>(i)))]
                                            : names[i < again ? i : i - 1];
        // A union holds no String.
        Sort f;
        f.kind = rng_.pick(std::vector<Kind>{Kind::Int, Kind::Float, Kind::Bool, Kind::Logic});
        fields += (fields.empty() ? "" : "; ") + name + " : " + typeText(f);
    }
    // A record seventy percent of the time, otherwise a union. The fields have no String either
    // way.
    const std::string type = keyword(rng_, rng_.chance(70) ? "Record" : "Union") + "(" + fields + ")";
    diag(kOther, at, "type", kSemantic[kFieldTwice]);
    switch (rng_.below(3)) {
    case 0: local(b, type); break;
    case 1: element(b, "LB = " + label() + " => $O " + keyword(rng_, "NewDec") + "(" + fresh() + " : " + type + ") ^ $OLB = NEXT;"); break;
    default:
        if (partSite(Site::Sort::Types) < 0)
            return false;
        item(Site::Sort::Types, fresh("Mq") + " = " + type);
        break;
    }
    return true;
}

bool Planter::unionObject()
{
    const int b = body();
    if (b < 0)
        return false;
    const int at = mark();
    // One field that holds what needs construction: a String, or a record of
    // the program that holds one (no field is a Stream or a control).
    std::string held, shown;
    // Qualifies only a named record with a direct field of kind String.
    const auto record = anyNamed([](const TypeRef& t) {
        if (t->kind != Kind::Record)
            return false;
        for (const Field& f : t->fields)
            if (f.type->kind == Kind::String)
                return true;
        return false;
    });
    // Forty percent of the time, when such a record exists, the held field is of that record.
    // Otherwise it is String.
    if (record && rng_.chance(40)) {
        held = shown = record->named;
    } else {
        held = keyword(rng_, "String");
        shown = "String";
    }
    std::vector<std::string> fields;
    for (int i = rng_.below(3); i > 0; --i) {
        Sort f;
        f.kind = rng_.pick(std::vector<Kind>{Kind::Int, Kind::Float, Kind::Bool});
        fields.push_back(fresh("fq") + " : " + typeText(f));
    }
    const std::string name = fresh("fq");
    // The held field is inserted at a random position among zero to two fields of Int, Float or
    // Bool.
    fields.insert(fields.begin() + rng_.below(static_cast<int>(fields.size()) + 1), name + " : " + held);
    std::string text;
    for (const std::string& f : fields)
        text += (text.empty() ? "" : "; ") + f;
    // The mark stands before the Union keyword, where the diagnostic points.
    const std::string type = markText(at) + keyword(rng_, "Union") + "(" + text + ")";
    diag(kOther, at, "type",
         "Union field " + name + " has type " + shown +
             ": a union cannot hold a String, a Stream or a control variable, nor a value that holds one; use a record");
    switch (rng_.below(3)) {
    case 0: local(b, type); break;
    case 1: element(b, "LB = " + label() + " => $O " + keyword(rng_, "NewDec") + "(" + fresh() + " : " + type + ") ^ $OLB = NEXT;"); break;
    default:
        if (partSite(Site::Sort::Types) < 0)
            return false;
        item(Site::Sort::Types, fresh("Mq") + " = " + type);
        break;
    }
    return true;
}

bool Planter::packageTypes()
{
    if (partSite(Site::Sort::Packages) < 0)
        return false;
    const std::string name = fresh("mqk");
    const int at = mark();
    diag(kOther, at, "unitTypePart",
         "The %Type part of " + name +
             " is not supported: a package or an agent cannot declare types; declare them in the %Type part of the program");
    // The mark precedes the package's %Type part, which declares one fresh type.
    item(Site::Sort::Packages, keyword(rng_, "%Pack") + " [ " + name + " : " + markText(at) + "%Type [ " + fresh("Mq") + " = " +
                                   typeText(anySort(false)) + " ] ]");
    return true;
}

bool Planter::fatherOfItself()
{
    if (partSite(Site::Sort::Packages) < 0)
        return false;
    const std::string name = fresh("mqk");
    const int at = mark();
    diag(kOther, at, "declFather", "package " + name + " can't be a father of itself");
    // The package lists its own name in %Father.
    item(Site::Sort::Packages, keyword(rng_, "%Pack") + " [ " + name + " : %Father [ " + markText(at) + name + " ] ]");
    return true;
}

bool Planter::literalRange()
{
    const int b = body();
    if (b < 0)
        return false;
    // Each text is an integer literal the message reports as out of Integer's range, one of them
    // with a leading zero.
    static const std::vector<std::string> texts = {"2147483648", "02147483648", "4294967296", "99999999999", "2147483650"};
    const std::string text = rng_.pick(texts);
    const int at = mark();
    diag(kOther, at, "constant1", "the integer literal " + text + " is out of the range of Integer");
    // The marked literal is used as a value, with a default-made Sort passed to use().
    use(b, markText(at) + text, Sort());
    return true;
}

}  // namespace quvgen::planting
