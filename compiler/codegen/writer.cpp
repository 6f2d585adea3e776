// The writer of the five output files of a source: the ".cpp" file, the
// prototype and inner-type headers, the diagnostics file and the typeset copy.
#include <string>

#include "compiler/core/base.hpp"
#include "compiler/core/diagnostics.hpp"
#include "compiler/core/types.hpp"
#include "compiler/codegen/codegen.hpp"
#include "compiler/codegen/emit_support.hpp"
#include "platform/safe_write.hpp"

namespace {
const char* const writerName = "CodeFragment::writeFiles()";

std::string programBanner(const std::string& name) {
    return "/*-----------------------Program " + name + "----------------------------*/";
}

std::string fileBanner(const std::string& label, const std::string& file) {
    return "/*-------------------------- " + label + file + "----------------------------*/";
}

// A file the writer could not open or write becomes a file diagnostic that
// says why (and whether the old contents were put back); the job goes on.
void reportUnwritable(JobState& job, const std::string& fileName, const std::string& reason) {
    QUVException(job, QUVException::OutputFileError, 0, 0, writerName, fileName,
                 "can't open or write the output file: " + reason);
}

// The texts hold "\n" line ends, written as they are. The files lie beside
// the user's source and may be the user's own (the typeset copy above all):
// they are written as every user's file is, and only where their bytes
// change, so that a build compiles again only what a translation changed.
void writeText(JobState& job, const std::string& fileName, const std::string& text) {
    std::string reason;
    if (!platform::WriteFileIfChanged(fileName, text, reason))
        reportUnwritable(job, fileName, reason);
}

// Every diagnostic of the job so far, the writer's own among them. A failure
// that ended the walk after it left the program is not: it is filed once the
// files are written.
void writeDiagnostics(JobState& job, const std::string& fileName) {
    std::string text;
    for (const QUVException& record : job.records())
        text += record.format() + "\n";
    writeText(job, fileName, text);
}
}  // namespace

OutputNames OutputNames::ofBase(const std::string& base) {
    return {base + ".cpp", base + "Proto" + ".hpp", base + "Inner" + ".hpp", base + ".err", base + "TypeSet" + ".e"};
}

void TopFragment::setProgram(const std::string& name, int kind, const CodeFragment& main) {
    programKind = kind;
    program = ProgramResult{name, kind, main.code, main.prototypes, main.innerTypes, main.typeset};
    placedHeads.reset();
}

void TopFragment::setProgram(const std::string& name, int kind, CodeFragment&& main) {
    programKind = kind;
    program = ProgramResult{name, kind, std::move(main.code), std::move(main.prototypes), std::move(main.innerTypes),
                            std::move(main.typeset)};
    placedHeads.reset();
}

void TopFragment::writeFiles(JobState& job, const OutputNames& files) {
    if (!program)
        return;
    ProgramResult& p = *program;
    const std::string& cppName = files.cpp;
    const std::string& protoName = files.proto;
    const std::string& innerName = files.inner;
    const std::string NL = base::newline();
    const std::string banner = programBanner(p.name);
    const std::string codeHead = emit::joined(
        {banner, NL, fileBanner("source file :", cppName), NL, NL, "#include \"", innerName, "\"", NL, NL});
    const std::string prototypesHead =
        emit::joined({banner, NL, fileBanner("prototype declaration file:", protoName), NL, "#include \"quv.hpp\"", NL, NL});
    const std::string innerTypesHead = emit::joined(
        {banner, NL, fileBanner("inner type declaration file:", innerName), NL, "#include \"", protoName, "\"", NL, NL});
    const std::string typesetHead = emit::joined({CodeNames::programKind(p.kind), " ", p.name, " == [] ", NL, "[", NL});
    // The program's texts run to megabytes: they are moved into the file
    // texts, whose heads are put before them in their own blocks, not copied.
    // A later call for the same program puts its own heads in place of
    // those (the typeset copy's head and end name no file).
    if (!placedHeads) {
        code = emit::around({codeHead}, std::move(p.code), {});
        prototypes = emit::around({prototypesHead}, std::move(p.prototypes), {});
        innerTypes = emit::around({innerTypesHead}, std::move(p.innerTypes), {});
        typeset = emit::around({typesetHead}, std::move(p.typeset), {NL, "]", NL, "."});
        p.code.clear();
        p.prototypes.clear();
        p.innerTypes.clear();
        p.typeset.clear();
    } else {
        code.replace(0, placedHeads->code, codeHead);
        prototypes.replace(0, placedHeads->prototypes, prototypesHead);
        innerTypes.replace(0, placedHeads->innerTypes, innerTypesHead);
    }
    placedHeads = PlacedHeads{codeHead.size(), prototypesHead.size(), innerTypesHead.size()};

    writeText(job, cppName, code);
    writeText(job, protoName, prototypes);
    writeText(job, innerName, innerTypes);
    writeDiagnostics(job, files.err);
    writeText(job, files.typeset, typeset);
}
