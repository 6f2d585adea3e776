// The record that vouches for a precompiled header folder's files: the size
// and checksum of quv.hpp, quv.hpp.d and quv.hpp.gch, in quv.hpp.record.
//
// g++ falls back to the plain header for a .gch it does not take (another
// compiler, wrong magic bytes, an empty file) but stops with a fatal error on
// one cut short (an interrupted copy or install, a full disk). So the tool
// chain's build has g++ write the .gch to a hidden file, which takes its name
// once it is on disk whole, with the record beside it; and cl.exe takes the
// .gch only while the record holds.
//
// Checking the .gch's bytes costs a read of some tens of MB, so a check that
// held leaves a stamp (quv.hpp.gch.checked, where the folder can be written):
// the .gch's device, inode, size and modification and change times then. The
// kernel sets the change time to the present at every change of a file's
// bytes or times, and no call sets it otherwise; a file put in the .gch's
// place is another inode. So while those figures are the same, so are the
// bytes. A stamp is left only for a .gch whose change time is seconds past,
// so that a change within the clock's resolution of the check still moves it.
#pragma once
#include <string>

namespace toolchain {

// Gives the .gch g++ has just written to ".quv.hpp.gch.part" in `folder` its
// name, once it and the record are on disk; false with `error` set when any
// step fails (the folder's options file, written last, is then still gone).
bool sealPrecompiledHeader(const std::string& folder, std::string& error);

// Whether the record in `folder` holds for the bytes `header` of quv.hpp,
// `rule` of quv.hpp.d, and for the .gch.
bool recordHolds(const std::string& folder, const std::string& header, const std::string& rule);

}  // namespace toolchain
