/*
 * Holds the current dialog implementation and the current wait pump, and plays back scripted
 * answers. Installing either one hands back or stores what it replaced, so nested installs have to
 * be undone in reverse order.
 */
#include "platform/carbon/NavigationDialogs.h"

#include "platform/carbon/DesktopNavigationDialogs.h"

namespace {

// Main thread only, like every dialog.
NavigationDialogs* installed = nullptr;
ModalWaitPump installedPump = nullptr;
void* installedPumpContext = nullptr;

}  // namespace

NavigationDialogs& currentNavigationDialogs() {
    // Built on the first call, even if another implementation is installed then.
    static DesktopNavigationDialogs desktop;
    return installed != nullptr ? *installed : desktop;
}

NavigationDialogs* setNavigationDialogs(NavigationDialogs* dialogs) {
    NavigationDialogs* previous = installed;
    installed = dialogs;
    return previous;
}

ModalWaitScope::ModalWaitScope(ModalWaitPump pump, void* context)
    : previousPump(installedPump), previousContext(installedPumpContext) {
    installedPump = pump;
    installedPumpContext = context;
}

ModalWaitScope::~ModalWaitScope() {
    installedPump = previousPump;
    installedPumpContext = previousContext;
}

void runModalWaitPump() {
    if (installedPump != nullptr) installedPump(installedPumpContext);
}

NavOutcome ScriptedNavigationDialogs::run(const NavRequest& request, std::string* path) {
    requests.push_back(request);
    // Pumps before looking at the script, so a run that ends as Unavailable has pumped too.
    for (int i = 0; i < pumpsWhileWaiting; ++i) runModalWaitPump();
    if (answers.empty()) return NavOutcome::Unavailable;
    Answer answer = std::move(answers.front());
    answers.pop_front();
    // For other outcomes the caller's string stays as it was.
    if (answer.outcome == NavOutcome::Chosen) *path = std::move(answer.path);
    return answer.outcome;
}
