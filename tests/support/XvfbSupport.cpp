/*
 * Ties one Xvfb per test process to the X11Test fixture. A global gtest environment starts the
 * server and leaves the outcome in gAvailable and gWhy; the fixture's SetUp reads them to skip,
 * fail, or connect and create a parent window. The free functions look up and run programs and
 * inspect windows, partly for the fixture's own checks.
 */
#include "support/XvfbSupport.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <X11/Xutil.h>

#include "support/XvfbServer.h"

extern char** environ;

namespace xvfb {

namespace {

std::string gWhy = "Xvfb not started";
bool gAvailable = false;

// The pointers lead into the strings of args, so args must outlive the result and stay unchanged.
// The closing null is the end marker that the spawn call needs.
std::vector<char*> argvOf(std::vector<std::string>& args) {
    std::vector<char*> out;
    for (std::string& a : args) out.push_back(a.data());
    out.push_back(nullptr);
    return out;
}

// Starts Xvfb before the first test of the process and stops it after the last.
class XvfbEnvironment : public testing::Environment {
public:
    void SetUp() override {
        if (!onPath("Xvfb")) {
            gWhy = "Xvfb is not installed";
            return;
        }
        switch (server.start()) {
            case Start::NoPipe:
                gWhy = "pipe failed";
                return;
            case Start::NotStarted:
                gWhy = "Xvfb could not be started";
                return;
            case Start::NoDisplay:
                gWhy = "Xvfb did not report its display";
                return;
            case Start::Started:
                break;
        }
        gAvailable = true;
        gWhy.clear();
    }
    void TearDown() override {
        server.stop();
        gAvailable = false;
    }

private:
    Server server;
};

// Registration happens during static initialisation, ahead of the test run; gtest owns the object
// and deletes it.
[[maybe_unused]] testing::Environment* const gEnvironment = testing::AddGlobalTestEnvironment(new XvfbEnvironment);

}  // namespace

bool available() { return gAvailable; }
const std::string& whyUnavailable() { return gWhy; }

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string all = path;
    size_t start = 0;
    // The <= admits an empty last entry: for "/bin:" the second round starts at 5, the size, finds
    // an empty dir, skips it and breaks.
    while (start <= all.size()) {
        const size_t end = all.find(':', start);
        const std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// Needs at least the program name, since argv[0] is what gets spawned. Blocks until the program
// ends; death by a signal counts as failure, like a nonzero status.
bool run(const std::vector<std::string>& arguments) {
    std::vector<std::string> args = arguments;
    std::vector<char*> argv = argvOf(args);
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Window createParent(Display* display, int width, int height) {
    const int screen = DefaultScreen(display);
    Window w =
        XCreateSimpleWindow(display, RootWindow(display, screen), 10, 10, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, BlackPixel(display, screen), WhitePixel(display, screen));
    XMapWindow(display, w);
    // Waits until the server has handled the create and map requests, so that other connections
    // can use the window id at once.
    XSync(display, False);
    return w;
}

std::vector<Window> children(Display* display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window* list = nullptr;
    unsigned int n = 0;
    std::vector<Window> out;
    if (XQueryTree(display, window, &root, &parent, &list, &n) != 0) {
        out.assign(list, list + n);
        if (list != nullptr) XFree(list);
    }
    return out;
}

unsigned long pixelOf(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    // All bits set cannot be mistaken for a colour, because real results are masked to 24 bits.
    if (image == nullptr) return ~0ul;
    const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFFul;
    XDestroyImage(image);
    return p;
}

bool required() {
    const char* value = std::getenv("CORDANE_REQUIRE_X11");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// The skip and fail macros return from this function only, so a derived SetUp must check for both
// before using host or parent. Set parentWidth and parentHeight beforehand.
void X11Test::SetUp() {
    if (!available()) {
        if (required()) GTEST_FAIL() << "CORDANE_REQUIRE_X11 is set, but " << whyUnavailable();
        GTEST_SKIP() << whyUnavailable();
    }
    host = XOpenDisplay(nullptr);
    ASSERT_NE(host, nullptr);
    parent = createParent(host, parentWidth, parentHeight);
}

// Also runs after a skipped SetUp, when host is still null. Closing the connection destroys the
// parent window with it.
void X11Test::TearDown() {
    if (host != nullptr) XCloseDisplay(host);
    host = nullptr;
}

void X11Test::expectSoleChild(Window child, int width, int height) {
    XSync(host, False);
    EXPECT_EQ(children(host, parent), std::vector<Window>{child});
    XWindowAttributes a;
    ASSERT_NE(XGetWindowAttributes(host, child, &a), 0);
    EXPECT_EQ(a.width, width);
    EXPECT_EQ(a.height, height);
    EXPECT_EQ(a.map_state, IsViewable);
}

bool X11Test::xdotoolInstalled() {
    if (onPath("xdotool")) return true;
    // GTEST_SKIP returns without a value, which a bool function cannot do, hence the void lambda.
    // The caller must still return on false.
    if (required())
        ADD_FAILURE() << "CORDANE_REQUIRE_X11 is set, but xdotool is not installed";
    else
        [] { GTEST_SKIP() << "xdotool is not installed"; }();
    return false;
}

bool X11Test::xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return run(args);
}

// Calls idle before each check, so done sees fresh state. 500 rounds with 10 ms pauses give about
// 5 seconds, plus the time spent in the callbacks.
bool X11Test::pump(const std::function<void()>& idle, const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
        idle();
        if (done()) return true;
        usleep(10000);
    }
    return false;
}

}  // namespace xvfb
