#pragma once
// Navigation dialogs: the modal file choosers behind the navigation services.
// One implementation is current in the process: the desktop's (zenity or
// kdialog, see DesktopNavigationDialogs) unless a test installs a scripted
// one. While a dialog waits for the user, the modal wait pump of whoever asked
// is called regularly, so that the asker's windows keep being drawn.
// [main thread] for everything: the dialogs are modal and block the caller.

#include <deque>
#include <string>
#include <vector>

enum class NavOutcome {
    Chosen,  // the user chose a file; the path is set
    Cancelled,  // the user closed the dialog without choosing
    Unavailable  // no dialog could be shown
};

struct NavRequest {
    bool save = false;  // choose where to save (else choose a file to open)
    std::string message;  // what the user is asked to do
    std::string title;  // the window title
    std::string defaultName;  // save only: the name the dialog proposes
};

class NavigationDialogs {
public:
    virtual ~NavigationDialogs() = default;
    // Runs one modal dialog. Chosen: *path is the chosen file (open) or the
    // file to save under (an existing folder and the typed name), as the
    // dialog gave it.
    virtual NavOutcome run(const NavRequest& request, std::string* path) = 0;
};

// The current implementation (the desktop's when none is installed).
NavigationDialogs& currentNavigationDialogs();
// Installs `dialogs` (nullptr: the desktop's again); answers the one it replaces.
NavigationDialogs* setNavigationDialogs(NavigationDialogs* dialogs);

// The pump a waiting dialog calls, about every 20 ms.
using ModalWaitPump = void (*)(void* context);
// Installs a pump for its own life and puts the previous one back after.
class ModalWaitScope {
public:
    ModalWaitScope(ModalWaitPump pump, void* context);
    ~ModalWaitScope();
    ModalWaitScope(const ModalWaitScope&) = delete;
    ModalWaitScope& operator=(const ModalWaitScope&) = delete;

private:
    ModalWaitPump previousPump;
    void* previousContext;
};
// Calls the installed pump, if any (implementations call it while waiting).
void runModalWaitPump();

// Dialogs that answer from a script, for tests: each run takes the next
// answer and records the request; with the script used up it answers
// Unavailable.
class ScriptedNavigationDialogs : public NavigationDialogs {
public:
    struct Answer {
        NavOutcome outcome;
        std::string path;
    };
    void choose(std::string path) { answers.push_back({NavOutcome::Chosen, std::move(path)}); }
    void cancel() { answers.push_back({NavOutcome::Cancelled, {}}); }

    NavOutcome run(const NavRequest& request, std::string* path) override;

    std::deque<Answer> answers;
    std::vector<NavRequest> requests;
    int pumpsWhileWaiting = 1;  // how often each run calls the wait pump
};

// Installs scripted dialogs for its own life.
class ScopedNavigationDialogs {
public:
    explicit ScopedNavigationDialogs(NavigationDialogs& dialogs) : previous(setNavigationDialogs(&dialogs)) {}
    ~ScopedNavigationDialogs() { setNavigationDialogs(previous); }
    ScopedNavigationDialogs(const ScopedNavigationDialogs&) = delete;
    ScopedNavigationDialogs& operator=(const ScopedNavigationDialogs&) = delete;

private:
    NavigationDialogs* previous;
};
