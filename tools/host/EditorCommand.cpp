// cordane-host editor PLUGIN [options]: opens the plug-in's editor as a host
// does, through the dispatcher only (effEditGetRect, effEditOpen, effEditIdle,
// effEditClose), optionally after a program, parameter values and a stretch
// of rendering, plays a script of mouse actions on it, and reports what it
// shows and what the engine holds afterwards.
//
// Mouse actions go to the editor through this project's vendor-specific
// request and from there into the editor window's own event path, the one
// its X11 events take too. Without --window the editor draws offscreen (a
// null parent window); with --window the host creates a top-level X11 window
// on $DISPLAY of the editor's size and passes its id as the parent.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Commands.h"
#include "HostOptions.h"
#include "HostWindow.h"
#include "OfflineRender.h"
#include "PluginHost.h"
#include "engine/EditorPicture.h"
#include "engine/EditorScript.h"

namespace {

using namespace hostoptions;

// Opens a plug-in's editor, plays scripted mouse gestures on it and writes out what the editor
// shows and what the engine holds. The arguments are parsed in full before the plug-in is loaded,
// so a malformed one costs nothing. The engine is then set up and run first, the editor is opened
// and left to idle, and the gestures follow one by one through a session object that idles after
// each. The response curve and the picture are requested while the editor is still open, the dump
// is made after it closes. A failed gesture or file is remembered and decides the exit status, but
// the later steps still run.
constexpr char kHelp[] =
    "usage: cordane-host editor PLUGIN.so [options]\n"
    "\n"
    "Opens the plug-in's editor as a host does, plays mouse actions on it in the\n"
    "order given (each followed by idles), and saves or prints what it shows.\n"
    "Give at least one of --png, --response and --dump.\n"
    "\n"
    "before opening:\n"
    "  --program N              program selected first (default 0)\n"
    "  --param NAME=VALUE       parameter value 0..1 set after the program; NAME is a\n"
    "                           parameter name or its index 0..47. Repeatable.\n"
    "  --render SECONDS         run the engine that long on silence at 44100 Hz, so\n"
    "                           that its control values settle (at most 60)\n"
    "  --note NOTE:VEL:START:LEN  a MIDI note played during --render. Repeatable.\n"
    "the window:\n"
    "  --window                 open in an X11 window on $DISPLAY (default: offscreen)\n"
    "  --idles N                idles after opening and after each action (default 3)\n"
    "actions, in window pixels:\n"
    "  --click X,Y              press and release the primary button at X,Y\n"
    "  --drag X,Y:DX,DY         press at X,Y, move by DX,DY, release there\n"
    "  --learn-click X,Y        a click with Shift and Ctrl held, the MIDI-learn\n"
    "                           gesture (a step button learns at once; a knob learns\n"
    "                           when it is turned with the gesture)\n"
    "afterwards:\n"
    "  --png FILE               save the window's picture\n"
    "  --response FILE          write the display's 134 response-curve heights, one a line\n"
    "  --dump                   print the current program, the 48 parameter values\n"
    "                           and every automation the host received\n"
    "  --help                   this text\n"
    "\n"
    "examples:\n"
    "  cordane-host editor Cordane3.so --png editor.png\n"
    "  cordane-host editor Cordane3.so --program 4 --drag 142,31:0,-40 --click 65,280 --dump\n";

// The help text repeats this number, as it does the limit of 60 seconds below; change them
// together.
constexpr int kDefaultIdles = 3;
constexpr int kMaxIdles = 100000;
// In microseconds, so 20 ms: the three default idles take about 60 ms after each action when a
// window is open.
constexpr useconds_t kWindowIdlePause = 20000;  // between idles of a window, so the server catches up
constexpr double kRenderRate = 44100.0;
constexpr int32_t kRenderBlock = 512;
constexpr double kMaxRenderSeconds = 60.0;
// A drag is sent as this many moves, so the editor sees a path and not a single jump.
constexpr int kDragSteps = 8;

// The GUI kit's button and modifier bits as the editor reads them.
constexpr int32_t kPrimaryButton = 1;
// Modifier bits travel in the same integer as the button bit, so a press with Shift and Ctrl held
// is 1 + 8 + 16 = 25.
constexpr int32_t kShiftKey = 8;
constexpr int32_t kCtrlKey = 16;
// The values go unchanged into the type field of the event handed to the plug-in, so they have to
// match what the editor expects.
enum MouseType : int32_t { kPress = 0, kMove = 1, kRelease = 2 };

// The offsets dx and dy are zero for both kinds of click, which lets EditorSession::play release
// at x + dx, y + dy for every kind.
struct Action {
    enum Kind { Click, Drag, LearnClick } kind;
    int32_t x, y, dx, dy;
};

// A renderSeconds of 0 means that --render was not given, since the option itself accepts only
// lengths above 0.
struct Options : PlayOptions {
    std::string plugin, png, response;
    bool windowed = false;
    bool dump = false;
    int idles = kDefaultIdles;
    double renderSeconds = 0.0;
    std::vector<Action> actions;
};

bool fail(const std::string& message) {
    std::fprintf(stderr, "cordane-host editor: %s\n", message.c_str());
    return false;
}

int failWith(int status, const std::string& message) {
    fail(message);
    return status;
}

// Takes exactly two integers, so "142,31" passes and "142" or "1,2,3" does not. Negative values
// are allowed because a drag's offset is parsed here too. The bound of 100000 keeps the products
// in EditorSession::play, at most 800000, well inside 32 bits.
bool parsePoint(const std::string& text, int32_t* x, int32_t* y) {
    const auto p = split(text, ',');
    return p.size() == 2 && parseInteger(p[0], -100000, 100000, x) && parseInteger(p[1], -100000, 100000, y);
}

bool parseAction(const std::string& option, const std::string& text, Action* action) {
    if (option == "--drag") {
        const auto p = split(text, ':');
        action->kind = Action::Drag;
        return p.size() == 2 && parsePoint(p[0], &action->x, &action->y) && parsePoint(p[1], &action->dx, &action->dy);
    }
    // Whatever is neither --drag nor --click ends up as a learn click, so the caller must pass
    // only the three action options. A new action needs its own case here.
    action->kind = option == "--click" ? Action::Click : Action::LearnClick;
    action->dx = action->dy = 0;
    return parsePoint(text, &action->x, &action->y);
}

bool parseArguments(const Arguments& args, Options* o) {
    const auto takeSwitch = [&](const std::string& a) {
        if (a == "--window")
            o->windowed = true;
        else if (a == "--dump")
            o->dump = true;
        else
            return false;
        return true;
    };
    const auto takeOption = [&](const std::string& a, const std::string& v, std::string* error) {
        // The options shared with the other playing commands get the first look. Both Yes and
        // Refused are final and returned at once; only No goes on to the editor's own options.
        if (const Taken taken = takePlayOption(a, v, o, error); taken != Taken::No) return taken;
        if (a == "--png") {
            o->png = v;
        } else if (a == "--response") {
            o->response = v;
        } else if (a == "--idles") {
            int32_t n = 0;
            if (!parseInteger(v, 0, kMaxIdles, &n)) {
                *error = "--idles needs a count 0.." + std::to_string(kMaxIdles);
                return Taken::Refused;
            }
            o->idles = n;
        } else if (a == "--render") {
            if (!parseNumber(v, &o->renderSeconds) || o->renderSeconds <= 0.0 || o->renderSeconds > kMaxRenderSeconds) {
                *error = "--render needs a length in seconds, above 0 and at most 60";
                return Taken::Refused;
            }
        } else if (a == "--click" || a == "--learn-click" || a == "--drag") {
            Action action{};
            if (!parseAction(a, v, &action)) {
                *error = a + (a == "--drag" ? " needs X,Y:DX,DY" : " needs X,Y") + ", not '" + v + "'";
                return Taken::Refused;
            }
            // Appended in command-line order, which is the order of play, across all three kinds
            // of action.
            o->actions.push_back(action);
        } else {
            return Taken::No;
        }
        return Taken::Yes;
    };
    std::vector<std::string> positional;
    std::string error;
    if (!walkArguments(args, "(see --help)", takeSwitch, takeOption, &positional, &error)) return fail(error);
    if (positional.size() != 1) return fail("needs one PLUGIN.so (see --help)");
    o->plugin = positional[0];
    // Without one of these three outputs the run would show nothing, so it is refused before the
    // plug-in is loaded.
    if (o->png.empty() && o->response.empty() && !o->dump) return fail("give --png, --response or --dump (see --help)");
    if (!o->notes.empty() && o->renderSeconds <= 0.0)
        return fail("--note plays during --render: give --render SECONDS");
    return true;
}

// Plays actions on an editor that is already open. It owns neither the host nor the window, so
// both must outlive it; a null window means that the editor draws offscreen.
class EditorSession {
public:
    EditorSession(PluginHost& host, HostWindow* window, int idles) : host_(host), window_(window), idles_(idles) {}

    // With a window, each idle is followed by handling the window's pending events and a pause for
    // the X server. Offscreen there is nothing to wait for, and the idles run back to back.
    void idle() {
        for (int i = 0; i < idles_; ++i) {
            host_.dispatch(effEditIdle);
            if (window_ != nullptr) {
                window_->pump();
                usleep(kWindowIdlePause);
            }
        }
    }
    // The event lives on the stack and is passed by pointer, so it is valid only during the
    // dispatch. Only an answer of exactly 1 counts as taken; 0 or another value is a failure.
    bool mouse(int32_t type, int32_t x, int32_t y, int32_t buttons) {
        ScriptMouseEvent event{type, x, y, buttons};
        return host_.dispatch(effVendorSpecific, kVendorCordane, kVendorEditorMouse, &event) == 1;
    }
    // Sends press, moves and release as one gesture. Once an event is not taken, the && chain
    // skips the remaining ones, but the idles still run and the result is false.
    bool play(const Action& a) {
        const int32_t held = a.kind == Action::LearnClick ? kPrimaryButton | kShiftKey | kCtrlKey : kPrimaryButton;
        // The release reports the state after the button went up: a learn click goes from 25 to
        // 24, with Shift and Ctrl still held, and a plain click from 1 to 0.
        const int32_t after = held & ~kPrimaryButton;
        bool ok = mouse(kPress, a.x, a.y, held);
        if (a.kind == Action::Drag) {
            // Multiplying before dividing makes the last step land exactly on the target. For
            // 142,31:0,-40 the y values run 26, 21, 16 and so on down to -9, where the release
            // follows.
            for (int i = 1; i <= kDragSteps; ++i)
                ok = ok && mouse(kMove, a.x + a.dx * i / kDragSteps, a.y + a.dy * i / kDragSteps, held);
        }
        ok = ok && mouse(kRelease, a.x + a.dx, a.y + a.dy, after);
        idle();
        return ok;
    }

private:
    PluginHost& host_;
    HostWindow* window_;
    int idles_;
};

bool writeResponse(PluginHost& host, const std::string& path) {
    // The plug-in fills this array through the bare pointer without being told its length, so the
    // size must be the column count both sides share.
    int32_t heights[kScriptResponseColumns] = {};
    if (host.dispatch(effVendorSpecific, kVendorCordane, kVendorEditorResponse, heights) != 1) return false;
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    for (int32_t h : heights) std::fprintf(f, "%d\n", h);
    // Output is buffered, so a full disk may show up only when the file is closed; that is why
    // this result decides success.
    return std::fclose(f) == 0;
}

// Reads the program and the values from the engine through the host, not from the editor, so it
// also works after effEditClose.
void dump(PluginHost& host) {
    const auto program = static_cast<int32_t>(host.dispatch(effGetProgram));
    std::printf("program %d %s\n", program, host.programName().c_str());
    for (int32_t i = 0; i < host.effect()->numParams; ++i)
        std::printf("param %d %s %.9g\n", i, host.parameterName(i).c_str(), static_cast<double>(host.getParameter(i)));
    for (const PluginHost::Automation& a : host.automations())
        std::printf("automate %d %.9g\n", a.index, static_cast<double>(a.value));
}

}  // namespace

int editorCommand(const Arguments& args) {
    if (printHelpIfAsked(args, kHelp)) return 0;
    Options o;
    if (!parseArguments(args, &o)) return 2;

    std::string error;
    auto host = PluginHost::load(o.plugin, &error);
    if (!host) return failWith(1, error);
    if ((host->effect()->flags & effFlagsHasEditor) == 0) return failWith(1, o.plugin + " has no editor");

    // The program, the parameters and the rendering on silence, as the render
    // command plays them (nothing is rendered without --render).
    OfflineRender job;
    job.sampleRate = kRenderRate;
    job.blockSize = kRenderBlock;
    // Checked only now because the number of programs is known once the plug-in is loaded; with 64
    // programs the highest accepted number is 63.
    if (o.program >= host->effect()->numPrograms)
        return failWith(2, "--program must lie in 0.." + std::to_string(host->effect()->numPrograms - 1));
    const auto lookup = [&](const std::string& name) { return parameterIndex(*host, name); };
    if (!setPlayOptions(o, lookup, &job, &error)) return failWith(2, error);
    job.frames = job.frameAt(o.renderSeconds);
    // Called even when the length is zero, because this is also what puts the program and the
    // parameter values in place.
    renderOffline(*host, job);

    ERect* rect = nullptr;
    // The plug-in answers by pointing rect at its own rectangle, so both the return value and the
    // pointer are tested before rect is read.
    if (host->dispatch(effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
        return failWith(1, "the editor reports no window size");
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    if (width <= 0 || height <= 0)
        return failWith(
            1, "the editor reports an empty window (" + std::to_string(width) + " x " + std::to_string(height) + ")");

    // Declared outside the condition so that the parent window still exists when the editor is
    // closed. Without --window it is never created and parentId stays null, which asks for
    // offscreen drawing.
    HostWindow parent("cordane-host editor");
    void* parentId = nullptr;
    if (o.windowed) {
        if (!parent.create(width, height)) return failWith(1, "cannot open the X display (is DISPLAY set?)");
        parentId = parent.parent();
    }
    if (host->dispatch(effEditOpen, 0, 0, parentId) == 0) return failWith(1, "the editor did not open");

    EditorSession session(*host, o.windowed ? &parent : nullptr, o.idles);
    session.idle();
    bool played = true;
    // play() stands on the left of && so that each action runs even after an earlier one has
    // failed; the other way round, the first failure would skip the rest.
    for (const Action& a : o.actions) played = session.play(a) && played;

    bool ok = played;
    if (!played) fail("the editor did not take the mouse actions");
    if (!o.response.empty() && !writeResponse(*host, o.response)) ok = fail("could not write " + o.response);
    if (!o.png.empty()) {
        // The dispatcher takes a mutable pointer, hence data() on the option's own string, which
        // stays alive throughout the call.
        char* path = o.png.data();
        if (host->dispatch(effVendorSpecific, kVendorCordane, kVendorSaveEditorImage, path) != 1)
            ok = fail("the editor could not write " + o.png);
    }
    host->dispatch(effEditClose);
    if (o.dump) dump(*host);
    if (!ok) return 1;
    // With --dump the summary goes to stderr, which leaves only the dump on stdout for a script to
    // read.
    if (!o.png.empty())
        std::fprintf(o.dump ? stderr : stdout, "%s: editor %d x %d%s -> %s\n", o.plugin.c_str(), width, height,
                     o.windowed ? " in a window" : " offscreen", o.png.c_str());
    return 0;
}
