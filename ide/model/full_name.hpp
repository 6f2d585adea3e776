// The names of files the IDE keeps (its documents, the recent lists, the
// project file) are full names, so that they find their files from any
// folder: the IDE's own folder is only where a name given relatively starts.
#pragma once
#include <string>

namespace ide {

// `name` from the IDE's folder, made absolute. "." steps and doubled slashes
// go, and so does each ".." with the step before it where that step is a
// folder and not a link (getcwd names no link): through a link ".." leads to
// the parent of the link's target, so a ".." after one stays. Empty stays
// empty; a name the folder cannot be had for stays as it is.
std::string FullName(const std::string& name);

} // namespace ide
