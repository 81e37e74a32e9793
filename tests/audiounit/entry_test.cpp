// The component entries as a Component Manager host calls them: open,
// version, can-do and close of the unit and its view; calls without an
// object or with a short parameter block; and what an entry answers when its
// work throws.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <new>
#include <stdexcept>

#include "AuTestSupport.h"
#include "platform/coreaudio/ComponentResult.h"

using autest::EachProduct;

// The fixture holds no state of its own. Tests open the instances they need through product(), and
// the suite is instantiated for the products at its end.
class ComponentEntries : public EachProduct {};

TEST_P(ComponentEntries, RegistrationDeclaresTheUnitAndItsView) {
    const auto& entries = autest::module(product()).entries();
    // A fatal check, because the lines below index entries 0 and 1. The order counts too: the unit
    // is registered first and its view second.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].description.componentType, product().type);
    EXPECT_EQ(entries[0].description.componentSubType, product().subtype);
    EXPECT_EQ(entries[0].description.componentManufacturer, MakeFourCharCode("Pvlr"));
    EXPECT_EQ(entries[0].entry, "OstraneEntry");
    EXPECT_EQ(entries[1].description.componentType, MakeFourCharCode("auvw"));
    EXPECT_EQ(entries[1].description.componentSubType, product().viewSubtype);
    EXPECT_EQ(entries[1].description.componentManufacturer, MakeFourCharCode("Pvlr"));
    EXPECT_EQ(entries[1].entry, "OstraneViewEntry");
}

TEST_P(ComponentEntries, OpenVersionCanDoClose) {
    auto unit = autest::openUnit(product());
    ASSERT_TRUE(unit);
    EXPECT_EQ(GetComponentVersion(unit->unit()), 0x00030300);
    struct CanDo {
        SInt16 selector;
        bool instrumentOnly;
    };
    for (const CanDo c : {CanDo{kComponentVersionSelect, false}, CanDo{kAudioUnitRenderSelect, false},
                          CanDo{kAudioUnitSetPropertySelect, false}, CanDo{kMusicDeviceMIDIEventSelect, false},
                          CanDo{kMusicDeviceSysExSelect, false}, CanDo{kMusicDeviceStartNoteSelect, true},
                          CanDo{kMusicDevicePrepareInstrumentSelect, true}}) {
        SCOPED_TRACE(c.selector);
        // Selectors marked instrumentOnly are expected just where the product has no inputs. For
        // kMusicDeviceStartNoteSelect that gives 1 with inputs == 0 and 0 with inputs above 0,
        // while kMusicDeviceMIDIEventSelect gives 1 for both kinds.
        const bool expected = !c.instrumentOnly || product().inputs == 0;
        EXPECT_EQ(CallComponentCanDo(unit->unit(), c.selector), expected ? 1 : 0);
    }
    // For a selector the unit does not implement, can-do and the call itself must agree: 0 from
    // the one, badComponentSelector from the other.
    EXPECT_EQ(CallComponentCanDo(unit->unit(), 0x7123), 0);
    EXPECT_EQ(CallComponentSelector(unit->unit(), 0x7123), badComponentSelector);

    // The view is a component of its own with its own entry, so it answers for creating a view and
    // not for the unit's render selector.
    ComponentInstance view = nullptr;
    ASSERT_EQ(OpenAComponent(autest::module(product()).view(), &view), noErr);
    EXPECT_EQ(GetComponentVersion(view), 1);
    EXPECT_EQ(CallComponentCanDo(view, kAudioUnitCarbonViewCreateSelect), 1);
    EXPECT_EQ(CallComponentCanDo(view, kAudioUnitRenderSelect), 0);
    EXPECT_EQ(CloseComponent(view), noErr);
}

TEST_P(ComponentEntries, CallsWithoutAnObjectOrWithAShortBlockAreRefused) {
    // No object stored: paramErr, for every selector but open.
    auto unit = autest::openUnit(product());
    ASSERT_TRUE(unit);
    // Calling the entry routine directly lets the test pass null as the storage, which a call
    // through the open instance would fill with the stored object.
    ComponentRoutine routine = unit->unit()->entry;
    ComponentParameters version = ComponentArguments(unit->unit(), kComponentVersionSelect);
    EXPECT_EQ(routine(&version, nullptr), paramErr);
    ComponentParameters render = ComponentArguments(unit->unit(), kAudioUnitRenderSelect);
    EXPECT_EQ(routine(&render, nullptr), paramErr);
    // An open block without the new instance.
    ComponentParameters open{};
    // The block is zeroed and its size claims one slot, so the instance in that slot is null.
    open.what = kComponentOpenSelect;
    open.paramSize = sizeof(ComponentSlot);
    EXPECT_EQ(routine(&open, nullptr), paramErr);
    EXPECT_EQ(routine(nullptr, nullptr), paramErr);
    ComponentInstance view = nullptr;
    ASSERT_EQ(OpenAComponent(autest::module(product()).view(), &view), noErr);
    ComponentParameters create = ComponentArguments(view, kAudioUnitCarbonViewCreateSelect);
    // The direct call has no object. The call after it goes through CallComponent and the open
    // view, which leaves the missing arguments as the reason to refuse.
    EXPECT_EQ(view->entry(&create, nullptr), paramErr);
    EXPECT_EQ(CallComponent(view, &create), paramErr);  // too short for its six arguments
    CloseComponent(view);
    // A block shorter than its selector's arguments is refused before anything is read.
    float value = 1.0f;
    // The block is built complete, with its four arguments, and then just its size is changed.
    // Both refusals below therefore come from the size and not from a bad argument.
    ComponentParameters getParameter = ComponentArguments(unit->unit(), kAudioUnitGetParameterSelect, UInt32{1},
                                                          kAudioUnitScope_Global, UInt32{0}, &value);
    getParameter.paramSize = 2 * sizeof(ComponentSlot);
    EXPECT_EQ(CallComponent(unit->unit(), &getParameter), paramErr);
    // An overstated size is refused as well, not just a short one.
    getParameter.paramSize = 255;
    EXPECT_EQ(CallComponent(unit->unit(), &getParameter), paramErr);
    // The output pointer in the block is a real one, so an unchanged value shows that the refused
    // calls did not write through it.
    EXPECT_EQ(value, 1.0f);
}

TEST_P(ComponentEntries, RenderBeforeInitializeIsRefused) {
    auto unit = autest::openUnit(product());
    ASSERT_TRUE(unit);
    float left[64], right[64];
    EXPECT_EQ(unit->render(64, left, right), kAudioUnitErr_Uninitialized);
    EXPECT_EQ(AudioUnitInitialize(unit->unit()), noErr);
    // The effect needs a source to render from, so it gets 64 silent frames, as many as the render
    // asks for. The instrument has no input to set.
    if (product().inputs > 0) unit->setInput(std::vector<float>(64), std::vector<float>(64));
    EXPECT_EQ(unit->render(64, left, right), noErr);
    EXPECT_EQ(AudioUnitUninitialize(unit->unit()), noErr);
    // Uninitialize takes the unit back to its first state, with the same error as before any
    // Initialize.
    EXPECT_EQ(unit->render(64, left, right), kAudioUnitErr_Uninitialized);
}

TEST_P(ComponentEntries, EveryOpenMakesAnIndependentEngine) {
    auto a = autest::openUnit(product());
    auto b = autest::openUnit(product());
    ASSERT_TRUE(a && b);
    EXPECT_NE(autest::engineOf(*a), autest::engineOf(*b));
    ASSERT_EQ(a->setParameter(1, 0.25f), noErr);
    EXPECT_EQ(a->parameter(1), 0.25f);
    // This relies on parameter 1 of a fresh engine not being 0.25. A default of that value would
    // fail the check even with two separate engines.
    EXPECT_NE(b->parameter(1), 0.25f);
}

TEST_P(ComponentEntries, AnOpenThatRunsOutOfMemoryAnswersMemFullErr) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator does not fail under an address-space limit";
#else
    autest::module(product());  // loaded before the limit
    // In a child process whose address space is capped just above what it
    // uses, the engine cannot be made: the open answers -108 and leaves
    // nothing open.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child leaves through _exit on both paths, so the forked copy never returns into the test
    // runner, repeats its report or runs its exit handlers.
    if (child == 0) {
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        // The first field of statm is the size of the address space in pages, the same quantity
        // RLIMIT_AS caps. With 10000 pages of 4096 bytes, used is 40960000 and the limit 42008576,
        // one MiB more.
        const rlim_t used = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
        const rlimit limit{used + (1u << 20), used + (1u << 20)};
        // Status 3 marks a failed setup, apart from 1 for a wrong answer of the open.
        if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
        ComponentInstance instance = nullptr;
        const OSStatus result = OpenAComponent(autest::module(product()).unit(), &instance);
        _exit(result == memFullErr && instance == nullptr ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so a crash under the limit must be caught
    // before the status is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

INSTANTIATE_FOR_EACH_PRODUCT(ComponentEntries);

// ComponentResultOf passes a returned value through and turns what is thrown into a result, so no
// exception crosses the entry into the host.
TEST(ComponentResult, ExceptionsBecomeResults) {
    EXPECT_EQ(ComponentResultOf([]() -> OSStatus { return 7; }), 7);
    EXPECT_EQ(ComponentResultOf([]() -> OSStatus { throw std::bad_alloc(); }), -108);
    EXPECT_EQ(ComponentResultOf([]() -> OSStatus { throw OSStatus{-10867}; }), -10867);
    // OSErr is a 16-bit type of its own. A catch clause for OSStatus does not match it, as
    // handlers make no integer conversions, so this case is separate from the one above.
    EXPECT_EQ(ComponentResultOf([]() -> OSStatus { throw OSErr{-50}; }), -50);
    EXPECT_EQ(ComponentResultOf([]() -> OSStatus { throw std::runtime_error("x"); }), -1);
    // What is thrown need not derive from std::exception: a plain double gives the same general
    // -1.
    EXPECT_EQ(ComponentResultOf([]() -> OSStatus { throw 3.5; }), -1);
}
