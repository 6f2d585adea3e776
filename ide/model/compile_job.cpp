/*
 * Builds compile jobs and decides which compile commands may run. A job holds either one source
 * path or a project's file list and path. JobKindOf maps menu commands to the numeric kinds the
 * compile thread dispatches on, and IsCommandEnabled uses those numbers to tell single-file
 * commands from project commands.
 */
#include "ide/model/compile_job.hpp"

namespace ide {

CCompileJob::CCompileJob(int kind, const std::string& path) : sourceFile(path), kind(kind) {}

CCompileJob::CCompileJob(int kind, const std::vector<std::string>& files, const std::string& project)
    : projectFiles(files), projectFile(project), kind(kind)
{
}

std::string CCompileJob::ProgramFolder() const
{
    // "/home/p/x.proj" gives "/home/p", "/x.proj" gives "/", and "x.proj" gives "".
    const std::string::size_type slash = projectFile.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // The root keeps its one '/'.
    return projectFile.substr(0, slash == 0 ? 1 : slash);
}

int JobKindOf(CompileCommand command)
{
    switch (command) {
    case CompileCommand::Typeset: return KindTypeset;
    case CompileCommand::SyntaxCheck: return KindSyntaxCheck;
    case CompileCommand::CompileFile: return KindCompileFile;
    case CompileCommand::CompileProject: return KindCompileProject;
    case CompileCommand::GenerateMakefile: return KindGenerateMakefile;
    case CompileCommand::Build: return KindBuild;
    case CompileCommand::Run: return KindRun;
    case CompileCommand::Stop: break;
    }
    return -1;
}

bool IsCommandEnabled(CompileCommand command, const CompileCommandState& state)
{
    // Stop is tested first because its kind, -1, would otherwise count as a single-file command.
    if (command == CompileCommand::Stop)
        return state.compileBusy;
    if (state.compileBusy)
        return false;
    // Kinds 0 to 2 (typeset, syntax check, compile file) need a document, and 3 to 6 need project
    // files. Reordering the enum changes which rule applies.
    return JobKindOf(command) <= KindCompileFile ? state.hasActiveDocument : state.projectFileCount > 0;
}

} // namespace ide
