// The window toolkit's libraries keep caches for the life of the process
// (fonts, types, the session bus). A sanitized build's leak check is told to
// look past them, and only them, so that its verdict and the exit status it
// sets are about our own memory: the IDE and the window tests define
// __lsan_default_suppressions with this list.
#pragma once

namespace toolkit {

inline const char* leakSuppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgio-2.0.so\n"
           "leak:libdbus-1.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n"
           "leak:libcairo.so\n"
           "leak:libharfbuzz.so\n"
           "leak:libfreetype.so\n"
           "leak:libatk-bridge-2.0.so\n"
           "leak:libatspi.so\n"
           "leak:libX11.so\n";
}

}  // namespace toolkit
