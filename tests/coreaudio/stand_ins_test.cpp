// What of the Core Audio stand-ins the unit's own tests do not reach: the
// call block's slots, finding registered components, and the listener
// registry's delivery rules. The components here are small entries written
// in the test.

#include <gtest/gtest.h>

#include <vector>

#include "platform/coreaudio/AudioToolbox.h"
#include "platform/coreaudio/Components.h"

namespace {

// A component that answers GetParameter with the value last set, and counts
// its opens and closes.
struct Counter {
    // One Counter stands behind each instance opened with counterEntry, and nothing sets it back,
    // so counts and value carry over from one test to the next.
    int opens = 0, closes = 0;
    float value = 0.0f;
};
Counter counter;

// Opening attaches the global counter to the new instance, and the later calls get it back as
// storage. The open case therefore writes to the global itself, since nothing has been attached
// yet.
OSStatus counterEntry(ComponentParameters* p, void* storage) {
    switch (p->what) {
        case kComponentOpenSelect:
            ++counter.opens;
            SetComponentInstanceStorage(ComponentArgument<ComponentInstance>(p, 0), &counter);
            return noErr;
        case kComponentCloseSelect:
            ++static_cast<Counter*>(storage)->closes;
            return noErr;
        case kAudioUnitSetParameterSelect:
            // Slots 0 to 2 hold the parameter's id, scope and element, and slot 3 the value. The
            // first three are ignored, so all parameters share one value; the listener test relies
            // on that.
            static_cast<Counter*>(storage)->value = ComponentArgument<Float32>(p, 3);
            return noErr;
        // In this call slot 3 holds the address of the caller's Float32, so the answer is written
        // through it.
        case kAudioUnitGetParameterSelect:
            *ComponentArgument<Float32*>(p, 3) = static_cast<Counter*>(storage)->value;
            return noErr;
        default:
            return badComponentSelector;
    }
}

// Refuses each selector with the same code, the open call included, so the test can tell that the
// code reaches the caller of OpenAComponent unchanged.
OSStatus refusingEntry(ComponentParameters*, void*) { return -42; }

}  // namespace

TEST(ComponentBlock, SlotsCarryEachKindOfArgument) {
    int x = 0;
    // The instance and the selector 5 come first; the five arguments after them fill slots 0 to 4.
    ComponentParameters p = ComponentArguments(nullptr, 5, SInt32{-2}, UInt32{0xFFFFFFFF}, 2.5f, &x, SInt16{-3});
    EXPECT_EQ(p.what, 5);
    // The size takes in one slot more than the five arguments, while HasComponentArguments counts
    // only the arguments: it finds five and misses a sixth.
    EXPECT_EQ(p.paramSize, 6 * sizeof(ComponentSlot));
    EXPECT_TRUE(HasComponentArguments(&p, 5));
    EXPECT_FALSE(HasComponentArguments(&p, 6));
    EXPECT_EQ(ComponentArgument<SInt32>(&p, 0), -2);
    EXPECT_EQ(static_cast<intptr_t>(p.params[1]), -2);  // widened with its sign
    EXPECT_EQ(ComponentArgument<UInt32>(&p, 1), 0xFFFFFFFFu);
    EXPECT_EQ(p.params[2], 0xFFFFFFFFu);  // without one
    EXPECT_EQ(ComponentArgument<Float32>(&p, 2), 2.5f);
    EXPECT_EQ(ComponentArgument<int*>(&p, 3), &x);
    EXPECT_EQ(ComponentArgument<SInt16>(&p, 4), -3);
}

TEST(ComponentManager, FindOpenCallClose) {
    // The two share subtype and manufacturer and differ in type and flags, so a search can match
    // both or single out either one.
    const ComponentDescription a{MakeFourCharCode("aufx"), MakeFourCharCode("TEST"), MakeFourCharCode("Mnfr"), 16, 0};
    const ComponentDescription b{MakeFourCharCode("aumu"), MakeFourCharCode("TEST"), MakeFourCharCode("Mnfr"), 0, 0};
    Component ca = RegisterComponentEntry(&a, counterEntry, CFSTR("A"));
    Component cb = RegisterComponentEntry(&b, refusingEntry, CFSTR("B"));
    ASSERT_TRUE(ca && cb);

    // The second answer is what the search gives when it goes on from the first.
    struct Search {
        ComponentDescription looking;
        Component first, second;
    };
    // With flags 16 under mask 16, the first component matches because 16 & 16 is 16, and the
    // second does not because 0 & 16 is 0. A mask of 0 leaves the flags out of the comparison.
    const Search searches[] = {
        {{0, MakeFourCharCode("TEST"), 0, 0, 0}, ca, cb},  // zero codes match anything
        {{MakeFourCharCode("aumu"), 0, 0, 0, 0}, cb, nullptr},  // by type
        {{0, 0, MakeFourCharCode("Mnfr"), 16, 16}, ca, nullptr},  // flags under the mask
        {{0, MakeFourCharCode("NONE"), 0, 0, 0}, nullptr, nullptr},
    };
    for (const Search& s : searches) {
        Component found = FindNextComponent(nullptr, &s.looking);
        EXPECT_EQ(found, s.first);
        // Going on from nullptr would start the search again from the beginning, so a search
        // without a first match ends here.
        if (found != nullptr) {
            EXPECT_EQ(FindNextComponent(found, &s.looking), s.second);
        }
    }

    ComponentInstance instance = nullptr;
    EXPECT_EQ(OpenAComponent(cb, &instance), -42);  // a refused open leaves nothing open
    EXPECT_EQ(instance, nullptr);
    ASSERT_EQ(OpenAComponent(ca, &instance), noErr);
    EXPECT_EQ(counter.opens, 1);
    EXPECT_EQ(GetComponentOf(instance), ca);
    EXPECT_EQ(AudioUnitSetParameter(instance, 0, 0, 0, 0.75f, 0), noErr);
    Float32 value = 0;
    EXPECT_EQ(AudioUnitGetParameter(instance, 0, 0, 0, &value), noErr);
    EXPECT_EQ(value, 0.75f);
    EXPECT_EQ(CloseComponent(instance), noErr);
    EXPECT_EQ(counter.closes, 1);
    EXPECT_EQ(UnregisterComponent(ca), noErr);
    EXPECT_EQ(UnregisterComponent(cb), noErr);
    EXPECT_EQ(UnregisterComponent(cb), invalidComponentID);
}

namespace {

// Each listener gets its own Heard as refCon, which keeps what the three were told apart.
struct Heard {
    std::vector<float> values;
    AUParameterListenerRef disposeOnCall = nullptr;
};

void hear(void* refCon, void*, const AudioUnitParameter*, AudioUnitParameterValue value) {
    auto* h = static_cast<Heard*>(refCon);
    h->values.push_back(value);
    // The handle is cleared after the disposal, so a later notification does not dispose the same
    // listener again.
    if (h->disposeOnCall != nullptr) {
        AUListenerDispose(h->disposeOnCall);
        h->disposeOnCall = nullptr;
    }
}

}  // namespace

TEST(Listeners, DeliveryRules) {
    const ComponentDescription d{MakeFourCharCode("aufx"), MakeFourCharCode("LSTN"), MakeFourCharCode("Mnfr"), 0, 0};
    Component c = RegisterComponentEntry(&d, counterEntry, CFSTR("L"));
    ComponentInstance unit = nullptr;
    ASSERT_EQ(OpenAComponent(c, &unit), noErr);
    const AudioUnitParameter p3{unit, 3, 0, 0};
    const AudioUnitParameter p4{unit, 4, 0, 0};
    const AudioUnitParameter any{unit, kAUParameterListener_AnyParameter, 0, 0};

    Heard exact, all, other;
    AUParameterListenerRef lExact = nullptr, lAll = nullptr, lOther = nullptr;
    ASSERT_EQ(AUListenerCreate(hear, &exact, nullptr, nullptr, 0.1f, &lExact), noErr);
    ASSERT_EQ(AUListenerCreate(hear, &all, nullptr, nullptr, 0.1f, &lAll), noErr);
    ASSERT_EQ(AUListenerCreate(hear, &other, nullptr, nullptr, 0.1f, &lOther), noErr);
    AUListenerAddParameter(lExact, nullptr, &p3);
    AUListenerAddParameter(lAll, nullptr, &any);
    AUListenerAddParameter(lOther, nullptr, &p4);

    // Set through the unit, told with the value set; the sender is not told.
    ASSERT_EQ(AUParameterSet(lAll, nullptr, &p3, 0.25f, 0), noErr);
    EXPECT_EQ(exact.values, std::vector<float>{0.25f});
    // lAll is registered for any parameter and would match parameter 3, but it was passed as the
    // sender.
    EXPECT_TRUE(all.values.empty());
    EXPECT_TRUE(other.values.empty());
    // A notification reads the current value from the unit.
    ASSERT_EQ(AUParameterListenerNotify(nullptr, nullptr, &p4), noErr);
    // Only parameter 3 was set, yet parameter 4 reads 0.25 as well, because counterEntry keeps a
    // single value.
    EXPECT_EQ(other.values, std::vector<float>{0.25f});
    EXPECT_EQ(all.values, std::vector<float>{0.25f});
    // A listener may dispose another from its procedure; each is told once.
    all.disposeOnCall = lOther;
    ASSERT_EQ(AUParameterListenerNotify(nullptr, nullptr, &p4), noErr);
    EXPECT_EQ(all.values.size(), 2u);
    // The order of delivery is left open: lOther holds two values if it was told before lAll
    // disposed it, and one if not.
    EXPECT_LE(other.values.size(), 2u);
    ASSERT_EQ(AUParameterListenerNotify(nullptr, nullptr, &p4), noErr);  // lOther is gone
    EXPECT_EQ(all.values.size(), 3u);
    EXPECT_LE(other.values.size(), 2u);
    EXPECT_EQ(AUListenerRemoveParameter(lExact, nullptr, &p4), paramErr);  // never registered
    // lOther is missing here because hear has already disposed it. The listeners go before the
    // unit they watch, and the unit before its component.
    EXPECT_EQ(AUListenerDispose(lExact), noErr);
    EXPECT_EQ(AUListenerDispose(lAll), noErr);
    CloseComponent(unit);
    UnregisterComponent(c);
}
