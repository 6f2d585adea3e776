#include "window_test_main.hpp"

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "ide/wx/toolkit_leaks.hpp"

namespace quv::test {

const char* RequireDisplay()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "The window tests need an X display; scripts/test starts Xvfb when DISPLAY is unset.\n");
        return nullptr;
    }
    return display;
}

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE() << "wx assertion " << cond.ToStdString() << " in " << func.ToStdString() << " at "
                  << file.ToStdString() << ":" << line << ": " << msg.ToStdString();
}

int RunTestsUnderWx(wxApp* app, bool callOnInit, char* argv0, const char* display)
{
    wxApp::SetInstance(app);
    int wxArgc = 1;
    char* wxArgv[] = {argv0, nullptr};
    if (!wxEntryStart(wxArgc, wxArgv) || (callOnInit && !wxTheApp->CallOnInit())) {
        std::fprintf(stderr, "wxWidgets cannot start on display %s\n", display);
        return 1;
    }
    wxInitAllImageHandlers();
    wxSetAssertHandler(FailOnAssert);
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

} // namespace quv::test

// A sanitized build looks past the window toolkit's own caches only.
extern "C" const char* __lsan_default_suppressions()
{
    return toolkit::leakSuppressions();
}
