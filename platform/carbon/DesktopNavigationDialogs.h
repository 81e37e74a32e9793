#pragma once
// The desktop's navigation dialogs: `zenity --file-selection` when zenity is
// on PATH, else kdialog's --getopenfilename / --getsavefilename. The program
// runs with an argument vector (never a shell), its standard input and error
// on /dev/null and no descriptor of ours but its standard output, a pipe from
// which the chosen path is read (one trailing newline dropped, every other
// byte kept). Exit status 0 with a path is a choice, 1 a cancel; no program,
// a failed start or any other end means no dialog. While the program runs the
// modal wait pump is called about every 20 ms.
// [main thread]

#include <string>
#include <vector>

#include "platform/carbon/NavigationDialogs.h"

class DesktopNavigationDialogs : public NavigationDialogs {
public:
    NavOutcome run(const NavRequest& request, std::string* path) override;

    // The program and argument vector for a request, the program looked up in
    // `searchPath` (PATH's form; relative and empty entries are skipped).
    // Empty when neither dialog program is found. argv[0] is the absolute
    // path of the program.
    static std::vector<std::string> commandFor(const NavRequest& request, const char* searchPath);
};
