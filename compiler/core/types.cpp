/*
 * Builds and compares the compiler's types. A TypeRegistry creates the eight basic types at orders
 * 0..7. For every other kind it passes a freshly built candidate to find(), which returns an
 * earlier type that Type::same matches, so each structure gets one shared pointer and the
 * duplicate candidate is freed. Each kind's constructor derives the C++ text that declarations are
 * assembled from: a base, a prefix before the name and a suffix after it, and records and unions
 * are renamed after their registry order once registered. Type::same is strict structural
 * identity, while Type::equal sees through named types, treats UNKNOWN as matching anything and
 * uses a per-thread list of open pairs to stop on self-referencing records.
 */
#include "compiler/core/types.hpp"

#include <algorithm>

#include "compiler/core/base.hpp"
#include "compiler/core/diagnostics.hpp"

// ---- registry ----------------------------------------------------------------

std::unique_ptr<Type> TypeRegistry::newBasicType(int n) {
    // Only the numbers 0..7, UNKNOWN through CONTROL, are basic; anything else is an internal
    // failure, not a user error.
    if (n < 0 || n > 7)
        throwInternalFailure("illegal type no", "Type::newBasicType()");
    return std::make_unique<BasicType>(n);
}

TypeRegistry::TypeRegistry() {
    // Basic types are pushed first, so each one's index in types equals its number, which
    // BasicType also stores as its order; getTypeFromOrder checks this.
    for (int n = 0; n <= Type::CONTROL; ++n) {
        types.push_back(newBasicType(n));
        basic[n] = types.back().get();
    }
}

TypeRegistry::~TypeRegistry() = default;

Type* TypeRegistry::getTypeFromOrder(int order) const {
    // A negative order becomes a huge unsigned value, so the single bound check also rejects it.
    size_t index = static_cast<unsigned>(order);
    if (types.empty() || index >= types.size())
        throwInternalFailure("illegal type order", "Type::getTypeFromOrder()");
    Type* t = types[index].get();
    // Guards the invariant that a registered type's order is its index in types, set by find just
    // before makeFrom pushes it.
    if (static_cast<size_t>(t->order) != index)
        throwInternalFailure("type vector's order mismatch", "Type::getTypeFromOrder()");
    return t;
}

namespace {
// same() never holds between two type numbers, nor for a type whose structure
// reaches UNKNOWN or nothing (a type built on an undeclared name), so find()
// looks only where a match can be: a program with many such types, or with
// many types at all, is registered in linear time.
bool reachesUnknown(const Type* t);

bool fieldsReachUnknown(const RecordType* r) {
    for (int i = 0; i < r->getFieldCount(); ++i)
        if (reachesUnknown(r->getFieldType(i)))
            return true;
    return false;
}

// Walks a type the way same() does.
bool reachesUnknown(const Type* t) {
    for (;;) {
        if (!t || t->getNumber() == Type::UNKNOWN)
            return true;
        switch (t->getNumber()) {
        case Type::POINTER: t = static_cast<const PointerType*>(t)->pointee; break;
        case Type::CHANNEL: t = static_cast<const ChannelType*>(t)->elementType; break;
        case Type::ARRAY: t = static_cast<const ArrayType*>(t)->elementType; break;
        case Type::NAMED: t = static_cast<const NamedType*>(t)->target; break;
        case Type::RECORD: case Type::UNION: return fieldsReachUnknown(static_cast<const RecordType*>(t));
        default: return false;
        }
    }
}
}  // namespace

Type* TypeRegistry::find(Type* candidate) {
    // A basic candidate is never stored: the preallocated basic type of that number is returned,
    // and makeFrom drops the candidate.
    if (candidate->number >= 0 && candidate->number <= 7)
        return getTypeFromOrder(candidate->number);
    // A type that reaches UNKNOWN or null can never be same() as anything, so it is neither
    // searched for nor added to a bucket, and it is registered as new each time.
    const bool comparable_ = candidate->number <= Type::CHANNEL && !reachesUnknown(candidate);
    if (comparable_)
        for (Type* t : comparable[candidate->number])
            if (Type::same(candidate, t))
                return t;
    // This is the index the candidate takes when makeFrom pushes it right after, which keeps order
    // equal to index.
    candidate->order = static_cast<int>(types.size());
    if (comparable_)
        comparable[candidate->number].push_back(candidate);
    return nullptr;
}

Type* TypeRegistry::makeFrom(std::unique_ptr<Type> candidate) {
    // On a match the candidate is destroyed at return and the earlier type is handed back instead.
    if (Type* registered = find(candidate.get()))
        return registered;
    types.push_back(std::move(candidate));
    return types.back().get();
}

Type* TypeRegistry::makePointer(Type* pointee) {
    return makeFrom(std::make_unique<PointerType>(pointee));
}

Type* TypeRegistry::makeArray(Type* element, int size) {
    return makeFrom(std::make_unique<ArrayType>(element, size));
}

Type* TypeRegistry::makeArrayDims(Type* element, const std::vector<int>& dims) {
    // Each size wraps the result so far, so the first size is the innermost array: int with dims
    // {2, 3} gives an array of 3 of an array of 2 of int.
    Type* t = element;
    for (int size : dims)
        t = makeArray(t, size);
    return t;
}

Type* TypeRegistry::makeChannel(Type* element, bool isInput) {
    return makeFrom(std::make_unique<ChannelType>(element, isInput));
}

Type* TypeRegistry::makeNamed(DiagnosticSink& job, Type* target, const std::string& name) {
    return makeFrom(std::make_unique<NamedType>(job, target, name));
}

Type* TypeRegistry::makeRecordKind(std::unique_ptr<RecordType> candidate, const FieldListFragment& fields) {
    // The cast holds for a found type too, because same() matches only equal numbers. The typeset
    // and the registered name are written onto whichever type comes back, existing or new.
    auto t = static_cast<RecordType*>(makeFrom(std::move(candidate)));
    t->typeset = fields.getTypeset();
    t->takeRegisteredName();
    return t;
}

Type* TypeRegistry::makeRecord(FieldListFragment& fields) {
    // The list is moved out, leaving fields.fields null; the fragment is still read afterwards for
    // its typeset.
    return makeRecordKind(std::make_unique<RecordType>(std::move(fields.fields)), fields);
}

Type* TypeRegistry::makeUnion(FieldListFragment& fields) {
    return makeRecordKind(std::make_unique<UnionType>(std::move(fields.fields)), fields);
}

// ---- comparisons ---------------------------------------------------------------

namespace {
// Records and unions match field by field, in order: equal names, and field types
// that match under the given comparison.
bool fieldsMatch(const Type* a, const Type* b, bool (*compare)(const Type*, const Type*)) {
    auto ra = static_cast<const RecordType*>(a);
    auto rb = static_cast<const RecordType*>(b);
    // Unequal counts fail before any index is used, so the indexed reads below stay in range for
    // both records.
    if (ra->getFieldCount() != rb->getFieldCount())
        return false;
    for (int i = 0; i < ra->getFieldCount(); ++i)
        if (ra->getFieldName(i) != rb->getFieldName(i) || !compare(ra->getFieldType(i), rb->getFieldType(i)))
            return false;
    return true;
}
}  // namespace

bool Type::same(const Type* a, const Type* b) {
    for (;;) {
        // Unlike equal, UNKNOWN or a missing type matches nothing, not even itself, so types built
        // on an undeclared name are never merged.
        if (!a || !b || a->number == UNKNOWN || b->number == UNKNOWN || a->number != b->number)
            return false;
        switch (a->number) {
        case INTEGER: case FLOAT: case STRING: case LOGIC: case BOOLEAN: case STREAM: case CONTROL:
            return true;
        case POINTER:
            a = static_cast<const PointerType*>(a)->pointee;
            b = static_cast<const PointerType*>(b)->pointee;
            break;
        case CHANNEL: {
            auto ca = static_cast<const ChannelType*>(a);
            auto cb = static_cast<const ChannelType*>(b);
            if (ca->isInput != cb->isInput)
                return false;
            a = ca->elementType;
            b = cb->elementType;
            break;
        }
        case RECORD: case UNION:
            return fieldsMatch(a, b, same);
        case ARRAY: {
            auto aa = static_cast<const ArrayType*>(a);
            auto ab = static_cast<const ArrayType*>(b);
            if (aa->size != ab->size)
                return false;
            a = aa->elementType;
            b = ab->elementType;
            break;
        }
        case NAMED: {
            auto na = static_cast<const NamedType*>(a);
            auto nb = static_cast<const NamedType*>(b);
            if (na->name != nb->name)
                return false;
            a = na->target;
            b = nb->target;
            break;
        }
        default:
            throwInternalFailure("illegal type no", "Type::same()");
        }
    }
}

const Type* Type::resolveNames(const Type* t) {
    while (t && t->number == NAMED) {
        auto named = static_cast<const NamedType*>(t);
        const bool standIn = named->completion && named->target && named->target->number == UNKNOWN;
        t = standIn ? named->completion : named->target;
    }
    return t;
}

bool Type::equal(const Type* a, const Type* b) {
    for (;;) {
        a = resolveNames(a);
        b = resolveNames(b);
        if (!a || !b)
            return false;
        // Here UNKNOWN on either side matches anything, where same() would reject it.
        if (a->number == UNKNOWN || b->number == UNKNOWN)
            return true;
        if (a->number != b->number)
            return false;
        switch (a->number) {
        case INTEGER: case FLOAT: case STRING: case LOGIC: case BOOLEAN: case STREAM: case CONTROL:
            return true;
        case POINTER:
            a = static_cast<const PointerType*>(a)->pointee;
            b = static_cast<const PointerType*>(b)->pointee;
            break;
        case RECORD: case UNION: {
            // A record reached again through its own fields (a completed
            // stand-in): two such records are one type only when they are the
            // same record, as their C++ structs are.
            // The pairs being compared on this thread are a list through the
            // frames that compare them: it takes no memory, and a comparison
            // left by an exception leaves no pair behind.
            struct OpenPair {
                const Type* a;
                const Type* b;
                const OpenPair* outer;
            };
            thread_local const OpenPair* open = nullptr;
            for (const OpenPair* p = open; p; p = p->outer)
                if (p->a == a && p->b == b)
                    return a == b;
            const OpenPair here{a, b, open};
            struct Restore {
                const OpenPair* outer;
                ~Restore() { open = outer; }
            } restore{open};
            open = &here;
            return fieldsMatch(a, b, equal);
        }
        case ARRAY: {
            auto aa = static_cast<const ArrayType*>(a);
            auto ab = static_cast<const ArrayType*>(b);
            if (aa->size != ab->size)
                return false;
            a = aa->elementType;
            b = ab->elementType;
            break;
        }
        default:
            throwInternalFailure("illegal type no", "Type::equal()");
        }
    }
}

bool Type::equalsBasic(const Type* t, Number basic) {
    t = resolveNames(t);
    // Passing UNKNOWN as basic accepts every type, as equal does; only a null result after
    // resolving names gives false.
    return t && (t->number == UNKNOWN || basic == UNKNOWN || t->number == basic);
}

bool Type::isdefSize(const Type* t) {
    for (;;) {
        // Numbers 0 through 8, the basic types and pointers, count as sized without looking
        // further; a pointer's pointee is never examined.
        if (t->number >= UNKNOWN && t->number <= POINTER)
            return true;
        switch (t->number) {
        case ARRAY:
            t = static_cast<const ArrayType*>(t)->elementType;
            break;
        case RECORD: case UNION: {
            auto r = static_cast<const RecordType*>(t);
            for (int i = 0; i < r->getFieldCount(); ++i)
                if (!isdefSize(r->getFieldType(i)))
                    return false;
            return true;
        }
        case NAMED:
            t = static_cast<const NamedType*>(t)->target;
            break;
        default:
            throwInternalFailure("illegal type no", "Type::isdefSize()");
        }
    }
}

bool Type::holdsByValue(const Type* t, const Type* part) {
    // Comparing pointers is enough because registered types are shared. Pointers, named and basic
    // types end the search with false, so a type reached through a pointer is not held by value.
    if (t == part)
        return true;
    switch (t->number) {
    case ARRAY:
        return holdsByValue(static_cast<const ArrayType*>(t)->elementType, part);
    case RECORD: case UNION: {
        auto r = static_cast<const RecordType*>(t);
        for (int i = 0; i < r->getFieldCount(); ++i)
            if (holdsByValue(r->getFieldType(i), part))
                return true;
        return false;
    }
    default:
        // A named type declared before holds no type declared after it.
        return false;
    }
}

// ---- the kinds ----------------------------------------------------------------------

BasicType::BasicType(int n) : Type(n) {
    // Both tables are indexed by type number; LOGIC and BOOLEAN both become C++ bool.
    static const char* const cpp[] = {"UNKNOWN", "int", "float", "std::string", "bool", "bool", "STREAM", "CONTROL"};
    static const char* const quv[] = {"", "Integer", "Float", "String", "Logic", "BOOL", "STREAM", "NM"};
    if (n < 0 || n > 7)
        throwInternalFailure("illegal typeno", "BasicType::BasicType()");
    // Setting the order to the number keeps the basic types at registry indices 0..7 without going
    // through find.
    order = n;
    cppBase = cpp[n];
    typeset = quv[n];
}

PointerType::PointerType(Type* p) : Type(POINTER), pointee(p) {
    // Wrapping the pointee's declarator in (* and ) keeps C++ precedence. For a pointer to an
    // array of 3 int, the prefix is ((* and the suffix is )[3]), so declaration gives int
    // ((*x)[3]).
    typeset = "Pointer(" + p->getTypeset() + ")";
    cppBase = p->getCppBase();
    declPrefix = p->getDeclPrefix() + "(*";
    declSuffix = ")" + p->getDeclSuffix();
}

ArrayType::ArrayType(Type* element, int size_) : Type(ARRAY), size(size_), elementType(element) {
    cppBase = element->getCppBase();
    declPrefix = element->getDeclPrefix() + "(";
    declSuffix = element->getDeclSuffix() + "[" + std::to_string(size) + "])";
}

RecordType::RecordType(std::unique_ptr<FieldList> list) : Type(RECORD), fields(std::move(list)) {
    std::string names;
    // Names are joined by ;, so fields a and b give Record(a;b).
    for (int i = 0; i < getFieldCount(); ++i)
        names += (i ? ";" : "") + getFieldName(i);
    typeset = "Record(" + names + ")";
    setStructText("struct ");
}

void RecordType::setStructText(const std::string& keyword) {
    std::string text = keyword + base::openBrace();
    for (int i = 0; i < getFieldCount(); ++i) {
        // Members are declared under their C++ names from each entry's code, not their QUV/E
        // names.
        text += CodeNames::declaration((*fields)[i]->getCode(), getFieldType(i)) + base::semicolon();
        if (i + 1 < getFieldCount())
            text += base::newline();
    }
    structText = text + base::closeBrace();
    // cppBase holds the whole struct text until the registry replaces it with the registered name.
    cppBase = structText;
}

void RecordType::takeRegisteredName() {
    // A record at order 9 becomes _9_struct; orders are registry indices, so two registered
    // records never share a name.
    cppBase = "_" + std::to_string(order) + (number == UNION ? "_union" : "_struct");
}

std::string RecordType::getFieldName(int i) const {
    if (i < 0 || i >= getFieldCount())
        throwInternalFailure("illegal index", "RecordType::getFieldName()");
    return (*fields)[i]->getTypeset();
}

Type* RecordType::getFieldType(int i) const {
    if (i < 0 || i >= getFieldCount())
        throwInternalFailure("illegal index", "RecordType::getFieldName()");
    return (*fields)[i]->getType();
}

UnionType::UnionType(std::unique_ptr<FieldList> list) : RecordType(std::move(list)) {
    // The RecordType constructor has already built text with struct; this rebuilds it with union,
    // while the typeset keeps its Record( form.
    number = UNION;
    setStructText("union ");
}

NamedType::NamedType(DiagnosticSink& job, Type* t, const std::string& n) : Type(NAMED), name(n), target(t) {
    cppBase = CodeNames::typeName(n);
    // For an unsized target, an exception object is built on the job and makeSemantic(1) called on
    // it, and this constructor leaves the typeset unset.
    if (isdefSize(t)) {
        typeset = n;
    } else {
        QUVException e(job);
        e.makeSemantic(1);
    }
}

void NamedType::complete(Type* declared) {
    // A declaration naming itself (Node = Node) completes nothing: following
    // it would never end.
    for (const Type* t = declared; t && t->number == NAMED;) {
        if (t == this)
            return;
        auto named = static_cast<const NamedType*>(t);
        t = named->completion && named->target && named->target->number == UNKNOWN ? named->completion : named->target;
    }
    completion = declared;
}

ChannelType::ChannelType(Type* element, bool input) : Type(CHANNEL), elementType(element), isInput(input) {
    // The element's base, prefix and suffix with no name between them form an abstract C++ type:
    // int gives Channel<int  >, and declPrefix makes a declaration a pointer, as in Channel<int  >
    // *x.
    cppBase = "Channel<" + element->getCppBase() + " " + element->getDeclPrefix() + " " + element->getDeclSuffix() +
              ">";
    declPrefix = "*";
}

// ---- field records ---------------------------------------------------------

FieldEntry::FieldEntry(const std::string& name, Type* t) : type(t) {
    typeset = name;
    // typeset keeps the QUV/E name, which fieldsMatch compares; code holds the C++ member name
    // used in struct text.
    code = CodeNames::fieldName(name);
}

namespace CodeNames {

std::string pointerDeclaration(std::string n, const Type* t) {
    // For type int and name x this gives int (* _p_x); followed by a newline: a pointer to a value
    // of the declared type.
    return t->getCppBase() + " " + t->getDeclPrefix() + "(* _p_" + n + ")" + t->getDeclSuffix() + ";" +
           base::newline();
}

std::string declaration(const std::string& n, const Type* t) {
    // No semicolon is added; setStructText appends its own after each member.
    return t->getCppBase() + " " + t->getDeclPrefix() + n + t->getDeclSuffix();
}

}  // namespace CodeNames
