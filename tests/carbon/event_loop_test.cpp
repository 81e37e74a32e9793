// Event-loop timers on the host's loop: when they fire in loop time, in which
// order, how they go, and how a loop refuses them.

#include <gtest/gtest.h>

#include <vector>

#include "platform/carbon/CarbonHost.h"
#include "platform/carbon/OSUtils.h"

namespace {

// Only countBeep writes these two, and they last for the whole program, so a test compares the
// count with one it read beforehand, not with zero.
int beeps = 0;
SInt16 lastBeep = 0;

// Keeps its result in the globals above and ignores the pointer argument. The services record
// below hands it out as the host's beep.
void countBeep(void*, SInt16 duration) {
    ++beeps;
    lastBeep = duration;
}

}  // namespace

// This program is the host: it publishes its loop and its beep.
extern "C" {
// C linkage and default visibility keep the symbol's plain name exported, so it can be found even
// when the rest is built with hidden symbols. The record is not const because the fixture writes
// its loop field; until SetUp runs, that field is null.
__attribute__((visibility("default")))
CarbonHostServicesRecord CarbonHostServices = {kCarbonHostServicesMagic, nullptr, countBeep, nullptr};
}

namespace {

// A fresh host loop for each test.
class EventLoopTest : public ::testing::Test {
protected:
    // A new loop starts at time 0 with no timers, so the tests can expect absolute firing times
    // and exact timer counts.
    void SetUp() override { CarbonHostServices.mainEventLoop = CarbonCreateEventLoop(); }
    void TearDown() override {
        // The record holds the fixture's only reference to the loop, so disposal comes first.
        // Clearing the field afterwards keeps a dangling loop from being seen by whatever runs
        // next.
        CarbonDisposeEventLoop(CarbonHostServices.mainEventLoop);
        CarbonHostServices.mainEventLoop = nullptr;
    }
    EventLoopRef loop() const { return CarbonHostServices.mainEventLoop; }
};

struct Firing {
    int id;
    EventTime at;
};

// Passed by address as a timer's user data, so it must stay alive for as long as the loop may
// still run that timer.
struct Recorder {
    std::vector<Firing> firings;
    int id = 0;
    // The default of -1 matches no firing count, so the timer stays installed. With 2, it is
    // removed during its second firing.
    int removeAfterCount = -1;  // removes its timer after this many firings
};

void record(EventLoopTimerRef timer, void* data) {
    auto* r = static_cast<Recorder*>(data);
    r->firings.push_back({r->id, GetCurrentEventTime()});
    // The firing is recorded first, so the count includes the current one. The cast keeps the
    // comparison signed.
    if (static_cast<int>(r->firings.size()) == r->removeAfterCount) RemoveEventLoopTimer(timer);
}

}  // namespace

TEST_F(EventLoopTest, TheHostsLoopIsTheCurrentOne) {
    EXPECT_EQ(GetMainEventLoop(), loop());
    EXPECT_EQ(GetCurrentEventLoop(), loop());
    EXPECT_EQ(GetCurrentEventTime(), 0.0);
}

TEST_F(EventLoopTest, RepeatingTimerFiresEveryIntervalOfLoopTime) {
    Recorder r;
    EventLoopTimerUPP upp = NewEventLoopTimerUPP(record);
    EventLoopTimerRef timer = nullptr;
    ASSERT_EQ(InstallEventLoopTimer(GetCurrentEventLoop(), 0, 0.05, upp, &r, &timer), noErr);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(CarbonEventLoopTimerCount(loop()), 1);

    // Nothing asks the loop to quit, so a run that uses up its whole time answers with the timeout
    // code, which is the normal result here.
    EXPECT_EQ(RunCurrentEventLoop(0.2), eventLoopTimedOutErr);
    ASSERT_EQ(r.firings.size(), 5u);  // at 0, 50, 100, 150 and 200 ms
    // Multiples of 0.05 are not exact in binary floating point, hence the small tolerance.
    for (size_t i = 0; i < r.firings.size(); ++i) EXPECT_NEAR(r.firings[i].at, 0.05 * static_cast<double>(i), 1e-9);
    EXPECT_NEAR(GetCurrentEventTime(), 0.2, 1e-9);

    RunCurrentEventLoop(0.01);  // nothing due before 250 ms
    EXPECT_EQ(r.firings.size(), 5u);
    // This run goes from 0.21 to 0.25 s, and the sixth firing is due exactly at its end: a timer
    // due at the end of a run still fires in it.
    RunCurrentEventLoop(0.04);
    EXPECT_EQ(r.firings.size(), 6u);

    EXPECT_EQ(RemoveEventLoopTimer(timer), noErr);
    EXPECT_EQ(CarbonEventLoopTimerCount(loop()), 0);
    // Had the timer stayed installed, this second would bring 20 more firings, from 0.30 to 1.25
    // s.
    RunCurrentEventLoop(1.0);
    EXPECT_EQ(r.firings.size(), 6u);
    DisposeEventLoopTimerUPP(upp);
}

TEST_F(EventLoopTest, OneShotDelayedAndSelfRemovingTimers) {
    Recorder once, later, selfRemoving;
    once.id = 1;
    later.id = 2;
    selfRemoving.id = 3;
    selfRemoving.removeAfterCount = 2;
    EventLoopTimerRef t1 = nullptr, t2 = nullptr, t3 = nullptr;
    ASSERT_EQ(InstallEventLoopTimer(loop(), 0.1, 0, record, &once, &t1), noErr);
    // Fires at 0.1 and 0.6 s; the next firing would be due at 1.1 s, after the run ends.
    ASSERT_EQ(InstallEventLoopTimer(loop(), 0.1, 0.5, record, &later, &t2), noErr);
    ASSERT_EQ(InstallEventLoopTimer(loop(), 0, 0.03, record, &selfRemoving, &t3), noErr);
    RunCurrentEventLoop(1.0);
    EXPECT_EQ(once.firings.size(), 1u);  // once, and still installed
    ASSERT_EQ(later.firings.size(), 2u);  // 0.1 and 0.6
    EXPECT_NEAR(later.firings[1].at, 0.6, 1e-9);
    EXPECT_EQ(selfRemoving.firings.size(), 2u);  // removed itself from its own procedure
    // The one-shot still counts although it has nothing left to fire. The third timer is already
    // gone, so t3 must not be removed again below.
    EXPECT_EQ(CarbonEventLoopTimerCount(loop()), 2);
    RemoveEventLoopTimer(t1);
    RemoveEventLoopTimer(t2);
}

TEST_F(EventLoopTest, TimersDueTogetherFireInInstallOrder) {
    std::vector<int> order;
    struct Tagged {
        std::vector<int>* order;
        int id;
    } a{&order, 1}, b{&order, 2};
    // A lambda without captures converts to a plain function pointer, so the shared vector has to
    // travel through the timer's data.
    auto proc = [](EventLoopTimerRef, void* data) {
        auto* t = static_cast<Tagged*>(data);
        t->order->push_back(t->id);
    };
    EventLoopTimerRef ta = nullptr, tb = nullptr;
    InstallEventLoopTimer(loop(), 0.05, 0, proc, &a, &ta);
    InstallEventLoopTimer(loop(), 0.05, 0, proc, &b, &tb);
    RunCurrentEventLoop(0.05);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(EventLoopTest, RefusedInstallations) {
    Recorder r;
    // Starts as a non-null value, so the check after the first refusal shows that the call itself
    // wrote null.
    EventLoopTimerRef timer = reinterpret_cast<EventLoopTimerRef>(&r);
    EXPECT_EQ(InstallEventLoopTimer(nullptr, 0, 0.05, record, &r, &timer), paramErr);
    EXPECT_EQ(timer, nullptr);
    EXPECT_EQ(InstallEventLoopTimer(loop(), 0, 0.05, nullptr, &r, &timer), paramErr);
    EXPECT_EQ(InstallEventLoopTimer(loop(), -1, 0.05, record, &r, &timer), paramErr);
    EXPECT_EQ(InstallEventLoopTimer(loop(), 0, -0.05, record, &r, &timer), paramErr);
    EXPECT_EQ(InstallEventLoopTimer(loop(), 0, 0.05, record, &r, nullptr), paramErr);
    // A limit of zero timers makes a request with valid arguments fail as if memory had run out,
    // which tells this refusal apart from the parameter errors above.
    CarbonSetEventLoopTimerLimit(loop(), 0);
    EXPECT_EQ(InstallEventLoopTimer(loop(), 0, 0.05, record, &r, &timer), memFullErr);
    EXPECT_EQ(timer, nullptr);
    EXPECT_EQ(RemoveEventLoopTimer(nullptr), paramErr);
    EXPECT_EQ(CarbonEventLoopTimerCount(loop()), 0);
}

TEST_F(EventLoopTest, DisposingALoopFreesItsTimers) {
    Recorder r;
    EventLoopTimerRef timer = nullptr;
    InstallEventLoopTimer(loop(), 0, 1, record, &r, &timer);
    // Overwrites the first timer's reference, so from here on that timer can be freed only through
    // the loop.
    InstallEventLoopTimer(loop(), 0, 1, record, &r, &timer);
    // TearDown disposes the loop; LeakSanitizer would report the timers otherwise.
}

TEST(SystemBeep, GoesToTheHost) {
    const int before = beeps;
    SysBeep(1);
    EXPECT_EQ(beeps, before + 1);
    EXPECT_EQ(lastBeep, 1);
}
