// cordane_torture: a hostile host for the built plug-ins, in the manner of
// pluginval. Several instances of both editions run on their own threads, each
// through episodes of seeded random host operations (Operations.h) with checks
// after every one (Instance.h), while one editor thread opens, idles, clicks
// and closes their editors (X11 parents under a private Xvfb, and null
// parents). The first failure stops the run; the failing episode is replayed
// alone, shrunk to the operations that still fail, printed and written to a
// file that --script replays.
//
//   cordane_torture --instrument Cordane3.so --effect Cordane3FX.so [--seconds 60]
//                   [--seed N] [--instances 4] [--no-editor]
//   cordane_torture ... --replay effect:0xSEED [--ops K] [--verbose]
//   cordane_torture ... --script FILE --edition effect [--verbose]

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Display.h"
#include "Instance.h"
#include "Operations.h"
#include "Random.h"

namespace {

using namespace torture;
using Clock = std::chrono::steady_clock;

// The mode follows from what is filled in: main() looks at `script` first, then at `replay`, and
// otherwise starts the threaded run. seedGiven is separate because 0 is a valid seed, and a
// negative replayOps means the whole episode.
struct Options {
    std::string instrument, effect;
    double seconds = 60.0;
    uint64_t seed = 0;
    bool seedGiven = false;
    int instances = 4;
    bool editor = true;
    std::string replay;  // edition:seed
    long replayOps = -1;
    std::string script, scriptEdition;
    bool verbose = false;
};

// Ends with status 2, while a failure found in a plug-in ends with 1. main() also uses it for a
// library that does not load. It is called only before any thread has started.
[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "%s\nusage: cordane_torture --instrument SO --effect SO [--seconds S] [--seed N] [--instances N]\n"
                 "                         [--no-editor] [--replay EDITION:SEED [--ops K]] [--script FILE --edition "
                 "EDITION] [--verbose]\n",
                 why);
    std::exit(2);
}

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps `i` onto the option's value, so the loop does not take that value for an option of
        // its own.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(("missing value of " + a).c_str());
            return argv[++i];
        };
        if (a == "--instrument")
            o.instrument = value();
        else if (a == "--effect")
            o.effect = value();
        else if (a == "--seconds")
            o.seconds = std::atof(value().c_str());
        else if (a == "--seed")
            o.seed = std::strtoull(value().c_str(), nullptr, 0), o.seedGiven = true;
        else if (a == "--instances")
            o.instances = std::max(1, std::atoi(value().c_str()));
        else if (a == "--no-editor")
            o.editor = false;
        else if (a == "--replay")
            o.replay = value();
        else if (a == "--ops")
            o.replayOps = std::atol(value().c_str());
        else if (a == "--script")
            o.script = value();
        else if (a == "--edition")
            o.scriptEdition = value();
        else if (a == "--verbose")
            o.verbose = true;
        else
            usage(("unknown argument " + a).c_str());
    }
    // Replays need both as well, because main() loads the two libraries before it looks at the
    // mode.
    if (o.instrument.empty() || o.effect.empty()) usage("both plug-ins are needed");
    return o;
}

// An episode's length follows from its seed, so that --replay needs only the seed.
size_t episodeLength(uint64_t seed) { return 100 + Rng(seed ^ 0x5EEDull).below(2900); }

// ---- failure reports ----

// A failure message with its numbers taken out: two failures of one kind.
std::string signature(const std::string& message) {
    // Lets shrink() compare failures whose numbers differ from run to run: "peak -1.5e+3 at 12"
    // becomes "peak # at #".
    std::string out;
    for (size_t i = 0; i < message.size();) {
        const bool number = std::isdigit(static_cast<unsigned char>(message[i])) || message.compare(i, 3, "nan") == 0 ||
                            message.compare(i, 3, "inf") == 0;
        if (number) {
            // Swallows the whole number with its exponent, hex digits or unit letters, so 0x3f and
            // 1e-7 each leave one '#'.
            while (i < message.size() && (std::isalnum(static_cast<unsigned char>(message[i])) || message[i] == '.' ||
                                          message[i] == '+' || message[i] == '-'))
                ++i;
            // The minus sign was copied before the digits were seen; without this, -2 and 2 would
            // give different signatures.
            if (!out.empty() && out.back() == '-') out.pop_back();
            out += '#';
        } else {
            out += message[i++];
        }
    }
    return out;
}

// index and message mean something only when failed is true.
struct Result {
    bool failed = false;
    size_t index = 0;  // of the failing operation
    std::string message;
};

// Runs the operations on a fresh instance of its own, single-threaded.
Result runAlone(const Library& library, const std::vector<Op>& ops, bool verbose) {
    Result result;
    // No GUI lock and no editor are needed here: this runs either without the run's threads or
    // after they have all ended.
    Instance instance(library);
    // Reported at index 0 although no operation ran, so callers can treat it like a failure of the
    // first one.
    if (!instance.ok()) return {true, 0, "the plug-in did not create an instance"};
    for (size_t i = 0; i < ops.size(); ++i) {
        if (verbose) std::printf("  %5zu %s\n", i, describe(ops[i]).c_str());
        const std::string failure = instance.run(ops[i]);
        if (!failure.empty()) return {true, i, failure};
    }
    return result;
}

// Delta debugging: the shortest sub-list found that still fails the same way.
std::vector<Op> shrink(const Library& library, std::vector<Op> ops, const std::string& wanted) {
    const auto start = Clock::now();
    // A candidate may fail at any of its operations, but it must fail with the wanted signature;
    // otherwise shrinking could drift to a different failure.
    const auto fails = [&](const std::vector<Op>& candidate) {
        const Result r = runAlone(library, candidate, false);
        return r.failed && signature(r.message) == wanted;
    };
    // Tries to leave out one chunk at a time. With 8 operations the chunks are first 4 long; if no
    // removal still fails, they become 2 and then 1 long, and the search ends when no single
    // operation can go.
    size_t parts = 2;
    // The 90 seconds are checked between passes, so a pass that has begun is finished first. What
    // has been reached by then is returned and still fails, as only failing lists replace `ops`.
    while (ops.size() >= 2 && Clock::now() - start < std::chrono::seconds(90)) {
        // Rounds up, so the last chunk may be short: 10 operations in 4 parts give chunks of 3, 3,
        // 3 and 1. The std::min below keeps that last chunk inside the list.
        const size_t chunk = (ops.size() + parts - 1) / parts;
        bool reduced = false;
        for (size_t first = 0; first < ops.size(); first += chunk) {
            std::vector<Op> rest(ops.begin(), ops.begin() + static_cast<long>(first));
            rest.insert(rest.end(), ops.begin() + static_cast<long>(std::min(first + chunk, ops.size())), ops.end());
            if (!rest.empty() && fails(rest)) {
                ops = std::move(rest);
                // One chunk is gone, so one part fewer keeps the chunk length about the same; the
                // next pass starts again at the front.
                parts = std::max<size_t>(parts - 1, 2);
                reduced = true;
                break;
            }
        }
        if (!reduced) {
            // With as many parts as operations the chunks were already single operations, so finer
            // cuts do not exist.
            if (parts >= ops.size()) break;
            parts = std::min(ops.size(), parts * 2);
        }
    }
    return ops;
}

// Writes into the current folder and replaces a file of the same edition and seed. An empty name
// means that the stream reported an error, and report() then prints no replay command.
std::string writeScript(const std::vector<Op>& ops, const char* edition, uint64_t seed) {
    char name[96];
    std::snprintf(name, sizeof name, "torture-failure-%s-%016" PRIx64 ".txt", edition, seed);
    std::ofstream out(name);
    for (const Op& op : ops) out << describe(op) << '\n';
    return out ? std::string(name) : std::string();
}

// Replays a failing list alone, shrinks it and prints what reproduces it.
void report(const Options& o, const Library& library, std::vector<Op> ops, uint64_t seed,
            const std::vector<std::string>& editorLog) {
    const Result alone = runAlone(library, ops, false);
    if (alone.failed) {
        // Operations after the failing one never ran, so they are dropped before shrinking. The
        // failing one stays: index 7 leaves 8 operations.
        ops.resize(alone.index + 1);
        const std::vector<Op> small = shrink(library, ops, signature(alone.message));
        // The shrunk list is run once more because its message can carry other numbers than the
        // long list's. Should this run pass, the first message is printed instead.
        const Result check = runAlone(library, small, false);
        std::printf("Reproduced alone (a fresh instance, no editor, no other instance) by these %zu operations:\n",
                    small.size());
        for (const Op& op : small) std::printf("  %s\n", describe(op).c_str());
        std::printf("which fail with: %s\n", check.failed ? check.message.c_str() : alone.message.c_str());
        // From here on the list is the shrunk one, so this is what the script file holds. If the
        // failure did not come back, the file gets the full list.
        ops = small;
    } else {
        std::printf("Not reproduced alone: the failure needs the editor thread or the timing of the run.\n");
        std::printf("The instance's last editor operations:\n");
        for (const std::string& line : editorLog) std::printf("  %s\n", line.c_str());
        std::printf("Its last operations:\n");
        // Prints at most the last 40, with their indices in the episode: of 100 operations, 60 to
        // 99.
        for (size_t i = ops.size() > 40 ? ops.size() - 40 : 0; i < ops.size(); ++i)
            std::printf("  %5zu %s\n", i, describe(ops[i]).c_str());
    }
    const std::string file = writeScript(ops, library.edition(), seed);
    if (!file.empty())
        std::printf("Replay: cordane_torture --instrument %s --effect %s --script %s --edition %s --verbose\n",
                    o.instrument.c_str(), o.effect.c_str(), file.c_str(), library.edition());
}

// ---- the run ----

struct Slot {
    // One per audio thread, made by main() and kept until the run is over. The atomics let the
    // watchdog and the crash report look in without a lock, which a signal handler could not take.
    const Library* library = nullptr;
    int number = 0;
    // Progress, read by the watchdog and the crash report.
    std::atomic<uint64_t> episodeSeed{0};
    // -1 until the episode's first operation starts; printProgress() skips such a slot.
    std::atomic<long> opIndex{-1};
    // Back to 0 after each operation, so time spent waiting for the GUI lock between episodes does
    // not count as a hang.
    std::atomic<int64_t> opStarted{0};  // steady-clock nanoseconds, 0 between operations
    // Under the GUI lock: the live instance and its editor.
    Instance* instance = nullptr;
    unsigned long parent = 0;
    unsigned long window = 0;
    int button = 0;  // held mouse button, 0 none
    // The last editor actions on the live instance, cleared when a new one takes the slot.
    std::vector<std::string> editorLog;
    // Counts.
    long episodes = 0, ops = 0, editorOps = 0;
};

// Shared by all threads of the run. options, seed, deadline, display and slots are set before the
// threads start and not replaced while they run. The failure fields are written under failureLock,
// and main() reads them after joining the threads.
struct Run {
    const Options& options;
    uint64_t seed;
    Clock::time_point deadline;
    std::atomic<bool> stop{false};
    std::unique_ptr<HostDisplay> display;
    // Held by pointer because a Slot contains atomics and cannot be moved when the vector grows.
    std::vector<std::unique_ptr<Slot>> slots;

    std::mutex failureLock;
    bool failed = false;
    int failedSlot = -1;
    uint64_t failedSeed = 0;
    std::string failedMessage;
    std::vector<Op> failedOps;

    Run(const Options& o, uint64_t s) : options(o), seed(s) {}

    // Keeps the first failure and ignores later ones, which may only be reported while the run is
    // stopping. The list is cut after the failing operation: index 4 keeps five. The editor thread
    // passes an empty list, and main() recognises its failures by that.
    void fail(Slot& slot, uint64_t episode, const std::vector<Op>& ops, size_t index, const std::string& message) {
        std::lock_guard<std::mutex> lock(failureLock);
        if (failed) return;
        failed = true;
        failedSlot = slot.number;
        failedSeed = episode;
        failedMessage = message;
        failedOps.assign(ops.begin(), ops.begin() + static_cast<long>(std::min(index + 1, ops.size())));
        stop.store(true);
    }
};

// Global because signal handlers and the sanitizer callback receive no pointer of ours. main()
// sets it before installing them.
Run* gRun = nullptr;

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Called under the GUI lock, which guards editorLog. At 48 lines the oldest makes room.
void logEditor(Slot& slot, std::string line) {
    if (slot.editorLog.size() >= 48) slot.editorLog.erase(slot.editorLog.begin());
    slot.editorLog.push_back(std::move(line));
}

// [GUI lock] Closes the slot's editor (if open) and checks the host's view of the gestures.
std::string closeEditor(Run& run, Slot& slot, const char* why) {
    if (slot.instance == nullptr || !slot.instance->editorOpen()) return "";
    logEditor(slot, std::string("close (") + why + (slot.button != 0 ? ", mouse button held)" : ")"));
    // The editor goes before its parent window, so the plug-in never has to close inside a window
    // that is already destroyed.
    slot.instance->closeEditor();
    if (run.display) run.display->destroyParent(slot.parent);
    slot.parent = slot.window = 0;
    // The button is forgotten without a release event, so an editor can be closed in the middle of
    // a drag.
    slot.button = 0;
    // Read after closing, because closeEditor() itself checks for edit gestures left open.
    return slot.instance->takeHostFailure();
}

void audioThread(Run& run, Slot& slot) {
    // Each pass is one episode on a new instance, and stop and the deadline are looked at again
    // before every operation.
    for (long episode = 0; !run.stop.load() && Clock::now() < run.deadline; ++episode) {
        // Gives every slot its own range of numbers: slot 2, episode 5 derives from 2000006 + 5.
        // Two slots would meet only after 1000003 episodes, and the same run seed gives the same
        // episodes again.
        const uint64_t seed =
            derive(run.seed, static_cast<uint64_t>(slot.number) * 1000003u + static_cast<uint64_t>(episode));
        const std::vector<Op> ops = makeEpisode(seed, slot.library->effect(), episodeLength(seed));
        slot.episodeSeed.store(seed);
        slot.opIndex.store(-1);
        std::unique_ptr<Instance> instance;
        {
            // Instances are made and deleted on the host's GUI side, as hosts do.
            std::lock_guard<std::mutex> lock(guiLock());
            instance = std::make_unique<Instance>(*slot.library);
            if (!instance->ok()) {
                run.fail(slot, seed, ops, 0, "the plug-in did not create an instance");
                return;
            }
            // From here the editor thread can reach the instance. It does so under the GUI lock,
            // while run() below does not hold that lock, so editor steps can overlap with
            // operations.
            slot.instance = instance.get();
            slot.editorLog.clear();
        }
        for (size_t i = 0; i < ops.size() && !run.stop.load() && Clock::now() < run.deadline; ++i) {
            slot.opIndex.store(static_cast<long>(i));
            slot.opStarted.store(nowNs());
            const std::string failure = instance->run(ops[i]);
            slot.opStarted.store(0);
            ++slot.ops;
            if (!failure.empty()) {
                run.fail(slot, seed, ops, i, failure);
                break;
            }
        }
        // Held to the end of the pass, so closing the editor, clearing the pointer and deleting
        // the instance are one step for the editor thread.
        std::lock_guard<std::mutex> lock(guiLock());
        // Must come before the instance is deleted, whose destructor expects a closed editor.
        const std::string failure = closeEditor(run, slot, "end of episode");
        if (!failure.empty())
            run.fail(slot, seed, ops, static_cast<size_t>(std::max(0L, slot.opIndex.load())), failure);
        // Cleared before the delete; editorStep() does nothing for a slot without an instance.
        slot.instance = nullptr;
        instance.reset();
        ++slot.episodes;
    }
}

// Points of the window a click may land on: not the file buttons (they open
// dialogs) nor the credits (closing them opens a web page).
bool clickable(int x, int y) {
    // Bounds are in window pixels and half open: (300, 330) is refused, (335, 330) is allowed.
    if (x >= 260 && x < 335 && y >= 318 && y < 356) return false;
    if (x >= 516 && y >= 308) return false;
    return true;
}

// Called with the GUI lock held. Does one thing per call: opens a closed editor, closes an open
// one, or sends at most one mouse event and then idles. The slot remembers window and button
// between calls.
void editorStep(Run& run, Slot& slot, Rng& r) {
    Instance* instance = slot.instance;
    if (instance == nullptr) return;
    ++slot.editorOps;
    if (!instance->editorOpen()) {
        if (r.chance(0.3)) return;  // leave it closed for a while
        // Without a display, every editor gets a null parent.
        const bool x11 = run.display && r.chance(0.6);
        void* parent = nullptr;
        if (x11) {
            slot.parent = run.display->createParent();
            parent = reinterpret_cast<void*>(slot.parent);
        }
        logEditor(slot, x11 ? "open in an X11 window" : "open without a parent");
        if (!instance->openEditor(parent)) {
            // The empty list marks this as an editor failure; the episode's seed and last
            // operation are found through the slot.
            run.fail(slot, slot.episodeSeed.load(), {}, 0, "effEditOpen did not open the editor");
            return;
        }
        // 0 for a null parent, which keeps the mouse branch below from being taken.
        slot.window = x11 ? run.display->editorWindow(slot.parent) : 0;
        return;
    }
    // 6% close and 34% mouse when there is a window; everything else only idles.
    const uint32_t roll = r.below(100);
    if (roll < 6) {
        const std::string failure = closeEditor(run, slot, "host");
        if (!failure.empty()) run.fail(slot, slot.episodeSeed.load(), {}, 0, failure);
        return;
    }
    if (roll < 40 && slot.window != 0) {
        int x = 0, y = 0;
        // Draws again until the point is allowed, over a window of 600 by 372 pixels.
        do {
            x = r.between(0, 599);
            y = r.between(0, 371);
        } while (!clickable(x, y));
        // One button at a time: a press is followed by drags, each with a chance of 0.6, until a
        // release or until the editor closes.
        if (slot.button == 0) {
            slot.button = r.chance(0.85) ? 1 : 3;
            const unsigned modifiers = r.chance(0.8) ? 0u : r.pick({1u, 4u, 8u, 5u});
            logEditor(slot, "press button " + std::to_string(slot.button) + " at " + std::to_string(x) + "," +
                                std::to_string(y) +
                                (modifiers != 0 ? " with modifiers " + std::to_string(modifiers) : ""));
            run.display->mouse(slot.window, HostDisplay::Mouse::Press, x, y, slot.button, modifiers);
        } else if (r.chance(0.6)) {
            logEditor(slot, "drag to " + std::to_string(x) + "," + std::to_string(y));
            run.display->mouse(slot.window, HostDisplay::Mouse::Move, x, y, slot.button, 0);
        } else {
            logEditor(slot, "release at " + std::to_string(x) + "," + std::to_string(y));
            run.display->mouse(slot.window, HostDisplay::Mouse::Release, x, y, slot.button, 0);
            slot.button = 0;
        }
        // Sends the event out before the idle call below, which follows in the same step.
        run.display->flush();
    }
    logEditor(slot, "idle");
    instance->idleEditor();
    // Also picks up what the host callback noted since the last look, so the failure need not stem
    // from this idle.
    const std::string failure = instance->takeHostFailure();
    if (!failure.empty()) run.fail(slot, slot.episodeSeed.load(), {}, 0, failure);
}

void editorThread(Run& run) {
    // The seed fixes the choices, but which operation they meet depends on thread timing. That is
    // why report() may fail to reproduce an editor failure alone.
    Rng r(derive(run.seed, 0xED170Full));
    while (!run.stop.load() && Clock::now() < run.deadline) {
        {
            // One lock per step, with the sleep outside it, so that audio threads get their turn
            // to create and delete instances.
            std::lock_guard<std::mutex> lock(guiLock());
            Slot& slot = *run.slots[r.below(static_cast<uint32_t>(run.slots.size()))];
            editorStep(run, slot, r);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(r.between(200, 3000)));
    }
}

// ---- crashes and hangs ----

void writeText(const char* text) {
    // Calls write() directly because printf is not allowed in a signal handler; the result is
    // stored only to satisfy compilers that warn about ignoring it.
    const ssize_t ignored = write(2, text, std::strlen(text));
    (void)ignored;
}

// Collects the digits from the lowest up and prints them backwards: 26 in hex gives 'a', then '1',
// and comes out as 0x1a. The do loop makes 0 print as one digit. A 64-bit number needs at most 20
// digits, so the buffer is large enough.
void writeNumber(uint64_t n, bool hex) {
    char digits[24];
    int i = 0;
    do {
        const unsigned d = static_cast<unsigned>(n % (hex ? 16 : 10));
        digits[i++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        n /= hex ? 16 : 10;
    } while (n != 0 && i < 23);
    if (hex) writeText("0x");
    while (i > 0) {
        const char c[2] = {digits[--i], 0};
        writeText(c);
    }
}

// What each thread was doing, and how to replay it: written with write(2) only.
void printProgress() {
    if (gRun == nullptr) return;
    // Prints a line for every slot that has begun an operation, since the handler is not told
    // which instance was at fault.
    for (const auto& slot : gRun->slots) {
        const long op = slot->opIndex.load();
        if (op < 0) continue;
        writeText("  replay the ");
        writeText(slot->library->edition());
        writeText(" instance's episode: cordane_torture --instrument ");
        writeText(gRun->options.instrument.c_str());
        writeText(" --effect ");
        writeText(gRun->options.effect.c_str());
        writeText(" --replay ");
        writeText(slot->library->edition());
        writeText(":");
        writeNumber(slot->episodeSeed.load(), true);
        writeText(" --ops ");
        // --ops is a count, so the running operation is included: index 7 gives --ops 8.
        writeNumber(static_cast<uint64_t>(op + 1), false);
        writeText(" --verbose\n");
    }
}

void onCrash(int signal) {
    writeText("\ncordane_torture: crashed with signal ");
    writeNumber(static_cast<uint64_t>(signal), false);
    writeText(" while running:\n");
    printProgress();
    ::signal(signal, SIG_DFL);
    // With the default action back in place, the raised signal ends the process with its own
    // status instead of entering this handler again.
    raise(signal);
}

// Weak, so the program links without a sanitizer too; the address is then null, which main() tests
// before calling it.
extern "C" void __sanitizer_set_death_callback(void (*)(void)) __attribute__((weak));
void onSanitizerDeath() {
    writeText("\ncordane_torture: a sanitizer stopped the run while running:\n");
    printProgress();
}

// Runs on the main thread: polls every 200 ms for an operation that takes too long, then waits for
// all threads. After it returns, main() may read the slots and the failure without locks.
void watch(Run& run, std::thread& editor, std::vector<std::thread>& audio) {
    const int64_t limit = static_cast<int64_t>(120) * 1000000000;
    while (!run.stop.load() && Clock::now() < run.deadline + std::chrono::seconds(1)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (const auto& slot : run.slots) {
            // Read once into a local, so the audio thread resetting it to 0 cannot spoil the
            // subtraction.
            const int64_t started = slot->opStarted.load();
            if (started != 0 && nowNs() - started > limit) {
                std::printf("HANG: the %s instance %d spent more than 120 s in operation %ld of episode 0x%016" PRIx64
                            "\n",
                            slot->library->edition(), slot->number, slot->opIndex.load(), slot->episodeSeed.load());
                // abort() does not flush stdio, and printProgress() bypasses it, so the message
                // has to go out first.
                std::fflush(stdout);
                printProgress();
                std::abort();
            }
        }
    }
    if (editor.joinable()) editor.join();
    for (std::thread& t : audio) t.join();
}

// A settings folder in which the MIDI-learn file can be neither read nor
// written (its folder name is taken by a plain file), so that every instance
// starts from the default controller map and replays are exact.
std::string privateSettings() {
    // A writable array, because mkdtemp() replaces the X's in place.
    char pattern[] = "/tmp/cordane-torture-XXXXXX";
    const char* made = mkdtemp(pattern);
    // Without a folder the environment stays as it was, and main() has nothing to remove.
    if (made == nullptr) return "";
    const std::string root = made;
    std::ofstream(root + "/Cordane3") << "not a folder\n";
    // Set while the process has one thread, as setenv() must not run alongside getenv() in
    // another.
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    return root;
}

// Serves --script and --replay. Returns the exit status: 0 when all operations passed, 1 after a
// failure, which report() then runs again and shrinks.
int replayAlone(const Options& o, const Library& library, std::vector<Op> ops, uint64_t seed) {
    std::printf("%s: %zu operations alone\n", library.edition(), ops.size());
    const Result r = runAlone(library, ops, o.verbose);
    if (!r.failed) {
        std::printf("no failure\n");
        return 0;
    }
    std::printf("FAILED at operation %zu (%s): %s\n", r.index, describe(ops[r.index]).c_str(), r.message.c_str());
    ops.resize(r.index + 1);
    report(o, library, ops, seed, {});
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parseOptions(argc, argv);
    // Comes before the libraries are loaded, so that the plug-ins find the changed environment
    // from the start.
    const std::string settings = privateSettings();
    std::string error;
    auto instrument = Library::load(o.instrument, false, &error);
    if (!instrument) usage(error.c_str());
    auto effect = Library::load(o.effect, true, &error);
    if (!effect) usage(error.c_str());
    // Needs no return at the end because usage() does not come back.
    const auto libraryOf = [&](const std::string& edition) -> const Library& {
        if (edition == "instrument") return *instrument;
        if (edition == "effect") return *effect;
        usage("the edition is instrument or effect");
    };
    // Line buffering gets finished lines out even to a pipe, so they are not lost if a crash ends
    // the process. It has to be set before the first output to stdout.
    setvbuf(stdout, nullptr, _IOLBF, 0);

    if (!o.script.empty()) {
        std::ifstream in(o.script);
        std::vector<Op> ops;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            Op op;
            if (!parse(line, &op)) usage(("cannot read the operation: " + line).c_str());
            ops.push_back(op);
        }
        // A script has no seed, so 0 is passed and ends up in the name of any failure file.
        return replayAlone(o, libraryOf(o.scriptEdition), ops, 0);
    }
    if (!o.replay.empty()) {
        const size_t colon = o.replay.find(':');
        if (colon == std::string::npos) usage("--replay EDITION:SEED");
        const uint64_t seed = std::strtoull(o.replay.c_str() + colon + 1, nullptr, 0);
        const Library& library = libraryOf(o.replay.substr(0, colon));
        // The episode is built at its full length and then cut, which gives the same beginning as
        // in the run. A count at or above the length, or none, leaves it whole.
        std::vector<Op> ops = makeEpisode(seed, library.effect(), episodeLength(seed));
        if (o.replayOps >= 0 && static_cast<size_t>(o.replayOps) < ops.size())
            ops.resize(static_cast<size_t>(o.replayOps));
        return replayAlone(o, library, ops, seed);
    }

    // Two 32-bit draws fill the 64 bits. The seed is printed below, so a random run can be
    // repeated with --seed.
    const uint64_t seed =
        o.seedGiven ? o.seed : (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    Run run(o, seed);
    gRun = &run;
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(s, onCrash);
    if (&__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(onSanitizerDeath);

    if (o.editor) {
        run.display = std::make_unique<HostDisplay>();
        if (!run.display->ok()) {
            const char* require = std::getenv("CORDANE_REQUIRE_X11");
            std::printf("no X11 parents: %s\n", run.display->why().c_str());
            // With the variable set to 1 a missing display is a failure; otherwise the run goes on
            // with null parents.
            if (require != nullptr && require[0] == '1') return 1;
            run.display.reset();
        }
    }
    for (int i = 0; i < o.instances; ++i) {
        auto slot = std::make_unique<Slot>();
        slot->number = i;
        // Alternates the editions: 4 instances give two of each, a single one is the instrument.
        slot->library = i % 2 == 0 ? instrument.get() : effect.get();
        run.slots.push_back(std::move(slot));
    }
    std::printf("cordane_torture: seed 0x%016" PRIx64 ", %d instances, %.0f s, editor %s\n", seed, o.instances,
                o.seconds,
                !o.editor     ? "off"
                : run.display ? "with X11 and null parents"
                              : "with null parents only");

    // Fixed before the first thread starts, because the threads read it without a lock.
    run.deadline = Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(o.seconds * 1000.0));
    std::vector<std::thread> audio;
    for (auto& slot : run.slots) audio.emplace_back(audioThread, std::ref(run), std::ref(*slot));
    std::thread editor;
    if (o.editor) editor = std::thread(editorThread, std::ref(run));
    watch(run, editor, audio);
    gRun = nullptr;  // every thread has ended; what still fails (at exit) is no operation's

    for (const auto& slot : run.slots)
        std::printf("  %s instance %d: %ld episodes, %ld operations, %ld editor operations\n", slot->library->edition(),
                    slot->number, slot->episodes, slot->ops, slot->editorOps);
    // Nothing uses the display any more: its users were the threads that watch() joined.
    run.display.reset();
    if (!settings.empty()) {
        // The placeholder file has to go first, as rmdir() removes only empty folders.
        std::remove((settings + "/Cordane3").c_str());
        rmdir(settings.c_str());
    }
    if (!run.failed) {
        std::printf("cordane_torture: no failure\n");
        return 0;
    }
    // Every thread has ended: the slots' editor logs can be read.
    const Slot& slot = *run.slots[static_cast<size_t>(run.failedSlot)];
    std::printf("FAILURE in the %s instance %d, episode 0x%016" PRIx64 " (run seed 0x%016" PRIx64 "): %s\n",
                slot.library->edition(), slot.number, run.failedSeed, seed, run.failedMessage.c_str());
    if (!run.failedOps.empty())
        std::printf("at operation %zu: %s\n", run.failedOps.size() - 1, describe(run.failedOps.back()).c_str());
    // An empty list means the editor thread reported the failure, so there are no operations to
    // shrink; the log and a replay command are printed instead.
    if (run.failedOps.empty()) {
        std::printf("The failure came from the editor thread; the instance's last editor operations:\n");
        for (const std::string& line : slot.editorLog) std::printf("  %s\n", line.c_str());
        std::printf("Replay its episode up to now: --replay %s:0x%016" PRIx64 " --ops %ld\n", slot.library->edition(),
                    run.failedSeed, slot.opIndex.load() + 1);
        return 1;
    }
    // Runs after all threads have ended, so its replays have the process to themselves.
    report(o, *slot.library, run.failedOps, run.failedSeed, slot.editorLog);
    return 1;
}
