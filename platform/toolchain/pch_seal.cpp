// Used by the tool chain's build once g++ has precompiled the run-time header
// into FOLDER/.quv.hpp.gch.part: gives it its name beside the record that
// vouches for it (precompiled_record.hpp).
//
//     quv_pch_seal FOLDER
#include <iostream>

#include "platform/toolchain/precompiled_record.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: quv_pch_seal FOLDER" << std::endl;
        return 2;
    }
    std::string error;
    if (!toolchain::sealPrecompiledHeader(argv[1], error)) {
        std::cerr << "quv_pch_seal: " << error << std::endl;
        return 1;
    }
    return 0;
}
