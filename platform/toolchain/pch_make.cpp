// Used by the tool chain's build to precompile the run-time header HEADER
// into FOLDER for cl.exe (precompiled_maker.hpp), with the options of the
// driver's makefiles' compiles; waits for a make that cl.exe runs there.
//
//     quv_pch_make FOLDER HEADER
#include <iostream>

#include "platform/toolchain/precompiled_header.hpp"
#include "platform/toolchain/precompiled_maker.hpp"
#include "platform/toolchain/precompiled_record.hpp"
#include "platform/toolchain/tool_steps.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quv_pch_make FOLDER HEADER" << std::endl;
        return 2;
    }
    std::string header, error;
    if (!toolchain::readFileStart(argv[2], 1 << 20, header)) {
        std::cerr << "quv_pch_make: cannot read " << argv[2] << std::endl;
        return 1;
    }
    toolchain::PrecompiledMaker maker(argv[1]);
    if (!maker.lock(true)) {
        std::cerr << "quv_pch_make: cannot lock or write " << argv[1] << std::endl;
        return 1;
    }
    const pid_t pid = maker.start(QUV_GXX, header, toolchain::precompiledOptions(), -1, error);
    int exitCode = 2;
    if (pid != 0)
        toolchain::awaitStep(pid, exitCode);
    if (pid == 0 || !maker.finish(exitCode, error)) {
        std::cerr << "quv_pch_make: " << error << std::endl;
        return 1;
    }
    return 0;
}
