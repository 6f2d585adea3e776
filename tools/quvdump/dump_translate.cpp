#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include "compiler/parser/parse_thread.hpp"
#include "compiler/parser/parser.hpp"
#include "compiler/treewalk/treewalk.hpp"
#include "platform/file_io.hpp"
#include "tools/quvdump/dump_common.hpp"
#include "tools/quvdump/verbs.hpp"

namespace quvdump {

namespace {

// The five output names of a source: base is the path up to its last "."
// (which may lie in a folder name), or the whole path when it has none.
OutputNames outputNamesOf(const std::string& source)
{
    const std::string::size_type dot = source.rfind('.');
    return OutputNames::ofBase(dot == std::string::npos ? source : source.substr(0, dot));
}

// The output of OUTPUTS that is the source itself, by name or as a link to
// it, or empty: the source is the user's work and is never written over.
std::string outputOverSource(const std::string& source, const OutputNames& outputs)
{
    platform::FileIdentity sourceIdentity;
    const bool exists = platform::IdentifyFile(source, sourceIdentity);
    const auto normal = [](const std::string& name) { return std::filesystem::path(name).lexically_normal(); };
    for (const std::string* output : {&outputs.cpp, &outputs.proto, &outputs.inner, &outputs.err, &outputs.typeset}) {
        platform::FileIdentity identity;
        if (normal(*output) == normal(source) ||
            (exists && platform::IdentifyFile(*output, identity) && identity == sourceIdentity))
            return *output;
    }
    return std::string();
}

} // namespace

// Front end, then the walker over whatever tree the parser left (also after
// syntax errors); the program it left (even if it failed afterwards) is
// written as the five output files next to the source; then the diagnostics.
int dumpTranslate(const std::string& path)
{
    std::istringstream in;
    if (const int status = openSource(path, in))
        return status;
    const OutputNames names = outputNamesOf(path);
    const std::string replaced = outputOverSource(path, names);
    if (!replaced.empty()) {
        std::cerr << "quvdump: the output file " << replaced << " would replace the source file " << path
                  << ": nothing is written\n";
        return kExitUsage;
    }

    // Like "tree" and "parse", the parser and its tree are left to the end of
    // the process (released only under AddressSanitizer, for its leak check):
    // a tree of millions of nodes takes a good part of a second to release,
    // and the ending process gives all its memory back at once.
    CompileSession session;
    JobState job(session, path);
    std::unique_ptr<SourceParser> source(new SourceParser(in, path, job));
    // The lexer holds its own copy of the text; the stream's block goes now
    // (an empty text put in its place would keep the block it had).
    {
        std::istringstream emptied;
        in.swap(emptied);
    }
    try {
        source->parser.program();
    } catch (const antlr::ANTLRException& ex) {
        std::cerr << "quvdump: parsing stopped: " << ex.getMessage() << '\n';
    }

    // The threads that parsed ahead end with the parse, not with the
    // process; then the source's text and the pages the parse freed go.
    source->parser.finishPrefetch();
    source->lexer.releaseSource();
    releaseFreePages();
    antlr::RefAST tree = source->parser.getAST();
    // The walker's symbol table is left to the end of the process too.
    std::unique_ptr<QUVTreeWalk> walker(new QUVTreeWalk);
    if (tree) {
        TopFragment top;
        // A walk that fails after it left its program has that program's
        // files written before the failure is filed.
        try {
            walker->program(tree, job, &top);
            top.writeFiles(job, names);
        } catch (QUVRunTimeException& ex) {
            top.writeFiles(job, names);
            job.fileFailure(ex);
            std::cerr << "quvdump: walk stopped: " << ex.getDetails() << '\n';
        } catch (const antlr::ANTLRException& ex) {
            top.writeFiles(job, names);
            std::cerr << "quvdump: walk stopped: " << ex.getMessage() << '\n';
        }
    }
    printDiagnostics(std::cout, job);
#ifndef QUV_POOL_DISABLED
    source.release();
    walker.release();
#endif
    return kExitOk;
}

} // namespace quvdump
