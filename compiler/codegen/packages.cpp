// Package and agent classes, and type declarations.
#include <set>

#include "compiler/core/base.hpp"
#include "compiler/core/diagnostics.hpp"
#include "compiler/core/symbols.hpp"
#include "compiler/core/types.hpp"
#include "compiler/codegen/codegen.hpp"
#include "compiler/codegen/emit_support.hpp"

namespace {
using emit::codeOf;
using emit::innerOf;
using emit::protoOf;

// The code createTypeDecl reports below when a type names itself but is not a record.
const int SELF_REFERENCE_NOT_RECORD = 2;  // QUVException::makeSemantic

// Whether father is the package named name or reaches it through its fathers.
bool leadsBackTo(const BlockNode* father, const std::string& name, std::set<const BlockNode*>& seen) {
    // The seen set ends the walk on a block reached a second time, so a cycle among fathers gives
    // false instead of recursing forever; a null father is false too.
    if (!father || !seen.insert(father).second)
        return false;
    if (father->getName() == name)
        return true;
    auto pack = dynamic_cast<const PackNode*>(father);
    // Only packages have fathers to follow; any other block that is not the named one ends this
    // branch.
    if (!pack)
        return false;
    for (const BlockNode* grand : pack->getFathers())
        if (leadsBackTo(grand, name, seen))
            return true;
    return false;
}

// The base list of the class of package name. A class cannot derive from
// itself, so a father that is the package or leads back to it is left out.
std::string baseList(const std::string& name, const CodeFragment* bases) {
    auto derivation = dynamic_cast<const DerivationFragment*>(bases);
    // Bases that are not a derivation keep their own C++ text, or none when there are no bases.
    if (!derivation)
        return bases ? bases->getCode() : std::string();
    std::string list;
    for (size_t i = 0; i < derivation->baseNames.size(); ++i) {
        const std::string& father = derivation->baseNames[i];
        // A father is left out when it is the package's own name, or when any father node of that
        // name leads back to it; e.g. if A derives from B and B from A, A's list leaves B out.
        bool cyclic = father == name;
        for (const BlockNode* node : derivation->fathers) {
            // Each node gets a fresh set, so blocks seen while checking one node do not end the
            // walk from the next.
            std::set<const BlockNode*> seen;
            if (node->getName() == father && leadsBackTo(node, name, seen))
                cyclic = true;
        }
        if (cyclic)
            continue;
        // The first base kept opens the list with ": public "; each later one follows a bare
        // comma.
        list += (list.empty() ? ": public " : ",") + CodeNames::className(father);
    }
    return list;
}

}  // namespace

void codegen::createPackClass(JobState&, CodeFragment& f, std::string name, const CodeFragment* bases, const CodeFragment* members,
                              const CodeFragment* procs) {
    const std::string NL = base::newline();
    f.innerTypes = innerOf(procs);
    // Members and procedure prototypes go inside the class after "public:"; the procedure bodies
    // go into f.code, outside the class.
    f.prototypes = "class " + CodeNames::className(name) + baseList(name, bases) + base::openBrace() + "public:" + NL +
                   codeOf(members) + protoOf(procs) + base::closeBrace() + ";" + NL;
    f.code = codeOf(procs);
}

void codegen::createAgentClass(JobState&, CodeFragment& f, std::string name, const CodeFragment* bases,
                               const CodeFragment* members, const CodeFragment* procs, const CodeFragment* prosHead,
                               const CodeFragment* prosBody) {
    const std::string NL = base::newline();
    f.innerTypes = innerOf(procs) + innerOf(prosHead) + innerOf(prosBody);
    f.prototypes = "class " + CodeNames::agentClassName(name) + baseList(name, bases) + base::openBrace() +
                   "public:" + NL + codeOf(members) + protoOf(procs) + protoOf(prosHead) + protoOf(prosBody) +
                   base::closeBrace() + ";" + NL;
    // Bodies are written as procedures, then prosBody, then prosHead, unlike the prototype order
    // above.
    f.code = codeOf(procs) + codeOf(prosBody) + codeOf(prosHead);
}

void codegen::createTypeDecl(JobState& job, CodeFragment& f, std::string name, Type* t, TypeNode* node) {
    const std::string NL = base::newline();
    const Type* type = emit::orUnknown(job, t);
    f.innerTypes.clear();
    f.prototypes.clear();
    f.typeset = name + " = " + type->getTypeset();
    // A null type gives the node the unknown type, which is the same type the typeset and code are
    // built from.
    if (node)
        node->setType(job, t ? t : job.types().unknownType());
    const std::string tn = CodeNames::typeName(name);

    auto record = dynamic_cast<const RecordType*>(type);
    if (node && node->isReferenced() && record) {
        // The type names itself: the tag is declared first, so that the
        // definitions of the records it holds and its own body can name it.
        std::string body = record->getStructText();
        // The body is split at its first space: the text before it is the keyword, and the rest
        // follows the type name; e.g. "struct { int a; }" gives "struct", then the tag, then "{
        // int a; }".
        size_t keywordEnd = body.find(' ');
        std::string keyword = body.substr(0, keywordEnd);
        f.code = keyword + " " + tn + ";" + NL + "typedef " + keyword + " " + tn + " " + tn + ";" + NL +
                 emit::recordDefinitions(job) + keyword + " " + tn + body.substr(keywordEnd + 1) + ";" + NL +
                 emit::recordEquality(tn, record);
        return;
    }
    // After the report the type still gets the plain typedef below.
    if (node && node->isReferenced())
        QUVException(job).makeSemantic(SELF_REFERENCE_NOT_RECORD);
    f.code = "typedef " + CodeNames::declaration(tn, type) + ";" + NL;
}
