// Program units, declaration sections, parameter lists and base-class lists.
#include "compiler/core/base.hpp"
#include "compiler/core/symbols.hpp"
#include "compiler/core/types.hpp"
#include "compiler/codegen/codegen.hpp"
#include "compiler/codegen/emit_support.hpp"

namespace {
// g++ wants the program entry to return int.
const char* const entryHead = "int main()";
// The entry head createMMain writes in place of entryHead; like entryHead, it comes right after
// M's beforeEntry text, so M's code supplies main's body.
const char* const mEntryHead = "int  main()";
}  // namespace

// ---- program units ----------------------------------------------------------------

void codegen::createMain(JobState& job, CodeFragment& f, const CodeFragment* T, const CodeFragment* G, const CodeFragment* V,
                         CodeFragment* P, const CodeFragment* S, const CodeFragment* K, const CodeFragment* A,
                         const CodeFragment* M) {
    const std::string CB = base::closeBracket();
    const std::string OB = base::openBracket();
    // The procedure part holds most of a program's texts: they are taken
    // into f's, which grow around them in their own blocks, unless the part
    // is also passed as another one.
    const bool takeProcedures = P != T && P != G && P != V && P != S && P != K && P != A && P != M;
    // Moves the text out of P only when P is passed as no other part, and copies it otherwise: if
    // P were also S, a move could empty the text before S->typeset or S->code is read in the same
    // call.
    const auto taken = [takeProcedures](std::string& text) {
        return takeProcedures ? std::move(text) : std::string(text);
    };
    // P's typeset sits between the typesets of T, G and V and those of S, K, A and M, each
    // followed by a closing bracket; the channel style comes right after the first opening
    // bracket.
    f.typeset = emit::around({OB, CodeNames::channelStyle(job), T->typeset, CB, G->typeset, CB, V->typeset, CB},
                             taken(P->typeset),
                             {CB, S->typeset, CB, K->typeset, CB, A->typeset, CB, OB, CB, M->typeset, CB, CB, CB, CB,
                              CB});
    // main's head comes after M's beforeEntry text and before M's code, so M's code supplies
    // main's body and whatever M puts before the entry lands above it.
    f.code = emit::around({T->code, G->code, V->code}, taken(P->code),
                          {S->code, K->code, A->code, M->beforeEntry, entryHead, M->code});
    // Records and unions not defined by the type part are defined after it, before anything that uses them.
    f.prototypes = emit::around({T->prototypes, emit::recordDefinitions(job), G->prototypes, V->prototypes},
                                taken(P->prototypes), {S->prototypes, K->prototypes, A->prototypes, M->prototypes});
    // Processes of other files of the project that this file starts.
    f.innerTypes = emit::joined({T->innerTypes, G->innerTypes, V->innerTypes, P->innerTypes, S->innerTypes,
                                 K->innerTypes, A->innerTypes, M->innerTypes, CodeNames::threadDeclarations(job, "", 1)});
}

// Joins the same parts as createMain in the same order, without M or an entry head, so the result
// declares no main; every text is copied, since P is const here.
void codegen::createDMain(JobState& job, CodeFragment& f, const CodeFragment* T, const CodeFragment* G, const CodeFragment* V,
                          const CodeFragment* P, const CodeFragment* S, const CodeFragment* K, const CodeFragment* A) {
    const std::string CB = base::closeBracket();
    f.typeset = emit::joined({base::openBracket(), CodeNames::channelStyle(job), T->typeset, CB, G->typeset, CB,
                              V->typeset, CB, P->typeset, CB, S->typeset, CB, K->typeset, CB, A->typeset, CB, CB});
    f.code = emit::joined({T->code, G->code, V->code, P->code, S->code, K->code, A->code});
    // recordDefinitions follows T's prototypes, as in createMain, so the records and unions are
    // defined before the prototypes of G and the later parts use them.
    f.prototypes = emit::joined({T->prototypes, emit::recordDefinitions(job), G->prototypes, V->prototypes,
                                 P->prototypes, S->prototypes, K->prototypes, A->prototypes});
    f.innerTypes = emit::joined({T->innerTypes, G->innerTypes, V->innerTypes, P->innerTypes, S->innerTypes,
                                 K->innerTypes, A->innerTypes, CodeNames::threadDeclarations(job, "", 1)});
}

void codegen::createMMain(JobState& job, CodeFragment& f, const CodeFragment* T, const CodeFragment* G, const CodeFragment* V,
                          const CodeFragment* M) {
    const std::string CB = base::closeBracket();
    // M's typeset gets a bracket pair of its own after the T, G and V typesets.
    f.typeset = base::openBracket() + T->typeset + CB + G->typeset + CB + V->typeset + CB + base::openBracket() +
                M->typeset + CB + CB + CB;
    f.code = T->code + G->code + V->code + M->beforeEntry + mEntryHead + M->code;
    f.prototypes = T->prototypes + emit::recordDefinitions(job) + G->prototypes + V->prototypes + M->prototypes;
    f.innerTypes = T->innerTypes + G->innerTypes + V->innerTypes + M->innerTypes + CodeNames::threadDeclarations(job, "", 1);
}

// ---- sections -------------------------------------------------------------------------

namespace {
// With s.count at 0 this starts the typeset with the keyword and an opening bracket; otherwise it
// appends the item after a semicolon and newline. It leaves s.count alone, so the caller must
// increment it afterward, or every item would restart the typeset. Items a and b under %Var give
// %Var, bracket, a, semicolon, newline, b.
void addTypesetItem(SectionFragment& s, const std::string& keyword, const CodeFragment* item) {
    if (s.count == 0)
        s.typeset = keyword + base::openBracket() + item->getTypeset();
    else
        s.typeset += ";" + base::newline() + item->getTypeset();
}

void addItem(SectionFragment& s, const std::string& keyword, const CodeFragment* item) {
    // Must run before the increment below, because it reads s.count to recognise the first item.
    addTypesetItem(s, keyword, item);
    ++s.count;
    s.code += item->getCode();
    s.prototypes += item->getPrototypes();
    s.innerTypes += item->getInnerTypes();
}
}  // namespace

void codegen::createTypeSection(JobState& job, SectionFragment& s, const CodeFragment* item) {
    // A type section adds nothing to s.code: each declaration's code goes into the prototypes
    // instead.
    addTypesetItem(s, "%TYPE", item);
    ++s.count;
    // The records and unions this declaration made come first, so its typedef can name them.
    s.prototypes += emit::recordDefinitions(job) + item->getCode();
}

void codegen::createGlobSection(JobState&, SectionFragment& s, const CodeFragment* item) {
    // The sections from here through createAgtSection differ only in the keyword that addItem puts
    // at the head of the typeset.
    addItem(s, "%Glob", item);
}

void codegen::createVarSection(JobState&, SectionFragment& s, const CodeFragment* item) {
    addItem(s, "%Var", item);
}

void codegen::createLocSection(JobState&, SectionFragment& s, const CodeFragment* item) {
    addItem(s, "%Loc", item);
}

void codegen::createProcSection(JobState&, SectionFragment& s, const CodeFragment* item) {
    addItem(s, "%Proc", item);
}

void codegen::createProsSection(JobState&, SectionFragment& s, const CodeFragment* item) {
    addItem(s, "%Pros", item);
}

void codegen::createPackSection(JobState&, SectionFragment& s, const CodeFragment* item) {
    addItem(s, "%Pack", item);
}

void codegen::createAgtSection(JobState&, SectionFragment& s, const CodeFragment* item) {
    addItem(s, "%AGT", item);
}

void codegen::createParamSection(JobState&, SectionFragment& s, const CodeFragment* item) {
    // Uses the %Pack keyword in the typeset, like createPackSection, but joins the item codes with
    // commas instead of simply concatenating them.
    addTypesetItem(s, "%Pack", item);
    // The comma goes before every item but the first, so s.count is incremented only at the end:
    // items int a and int b give int a,int b.
    if (s.count != 0)
        s.code += ",";
    s.code += item->getCode();
    s.prototypes += item->getPrototypes();
    s.innerTypes += item->getInnerTypes();
    ++s.count;
}

void codegen::appendProc(JobState&, SectionFragment& s, const CodeFragment* item) {
    // Only the prototype, ended by a semicolon and newline, is taken; the item's code and inner
    // types are not added.
    s.prototypes += item->getPrototypes() + ";" + base::newline();
}

void codegen::appendPros(JobState&, SectionFragment& s, const CodeFragment* item) {
    s.code += item->getCode();
    // The thread function in the code needs its parameter block type.
    s.innerTypes += item->getInnerTypes();
    s.prototypes += item->getPrototypes() + ";" + base::newline();
}

// ---- base classes -----------------------------------------------------------------------

void codegen::createDerivation(JobState&, DerivationFragment& d, const std::string& name, Node* father) {
    // The first base opens the list with ': public ' and each later base follows a comma, so bases
    // A then B give ': public ' + className(A) + ',' + className(B); the typeset gets the plain
    // names.
    if (d.baseNames.empty())
        d.code = ": public ";
    else
        d.code += ",";
    d.typeset += name;
    d.code += CodeNames::className(name);
    d.baseNames.push_back(name);
    // baseNames records every name but fathers only those whose father node is a BlockNode, so the
    // two lists can differ in length.
    if (auto block = dynamic_cast<BlockNode*>(father))
        d.fathers.push_back(block);
}
