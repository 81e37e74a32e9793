// The Carbon view: the engine's editor in the pane, placed by the host's
// offsets and sized to the editor; its registration with the unit; the 50 ms
// idle timer on the host's event loop; edit gestures to the host's listener;
// and its teardown in every order a host may close things.

#include <gtest/gtest.h>

#include "AuTestSupport.h"

using autest::EachProduct;

namespace {

HIRect frameOf(HIViewRef view) {
    HIRect r{};
    HIViewGetFrame(view, &r);
    return r;
}

// An editor that counts what the engine's dispatcher asks of it.
class SpyEditor : public AEffEditor {
public:
    explicit SpyEditor(AudioEffect* effect) : AEffEditor(effect) {}
    bool getRect(ERect** rect) override {
        *rect = &area;
        return true;
    }
    bool open(void* window) override {
        ++opens;
        return AEffEditor::open(window);
    }
    void close() override {
        ++closes;
        AEffEditor::close();
    }
    void idle() override { ++idles; }
    ERect area{0, 0, 100, 200};
    int opens = 0, closes = 0, idles = 0;
};

// Puts a spy in place of the engine's editor for the object's life.
class ScopedSpy {
public:
    explicit ScopedSpy(AudioEffectX* engine) : engine(engine), spy(engine), real(engine->getEditor()) {
        engine->setEditor(&spy);
    }
    ~ScopedSpy() { engine->setEditor(real); }
    ScopedSpy(const ScopedSpy&) = delete;
    ScopedSpy& operator=(const ScopedSpy&) = delete;
    AudioEffectX* engine;
    SpyEditor spy;
    AEffEditor* real;
};

}  // namespace

class View : public EachProduct {
protected:
    void SetUp() override {
        unit = autest::openUnit(product());
        ASSERT_TRUE(unit);
        engine = autest::engineOf(*unit);
    }
    std::unique_ptr<auhost::HostedView> openView(Float32Point location = {0, 0}, OSStatus expected = noErr) {
        OSStatus result = 1;
        auto view = auhost::HostedView::open(autest::module(product()).view(), unit->unit(), location, &result);
        EXPECT_EQ(result, expected);
        return view;
    }
    int timers() const { return CarbonEventLoopTimerCount(auhost::eventLoop()); }

    std::unique_ptr<auhost::HostedUnit> unit;
    AudioEffectX* engine = nullptr;
};

TEST_P(View, PaneHasTheEditorsSizeAndTheEditorTheHostsOffsets) {
    auto view = openView({10.7f, 20.2f});
    ASSERT_TRUE(view);
    ERect* rect = nullptr;
    ASSERT_EQ(engine->dispatcher(effEditGetRect, 0, 0, &rect, 0.0f), 1);
    const HIRect pane = frameOf(view->pane());
    EXPECT_EQ(pane.size.width, rect->right - rect->left);  // 600 x 372
    EXPECT_EQ(pane.size.height, rect->bottom - rect->top);
    EXPECT_EQ(pane.origin.x, 10);
    EXPECT_EQ(pane.origin.y, 20);
    // The editor's frame, moved by the offsets truncated, inside the pane.
    HIViewRef editor = HIViewGetFirstSubview(view->pane());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(frameOf(editor).origin.x, 10);
    EXPECT_EQ(frameOf(editor).origin.y, 20);
    EXPECT_EQ(frameOf(editor).size.width, rect->right - rect->left);
    EXPECT_TRUE(engine->getEditor()->isOpen());
    EXPECT_EQ(HIViewGetSuperview(view->pane()), HIViewGetRoot(view->window()));
}

TEST_P(View, RegistersWithTheUnitAndResizesItsPane) {
    auto view = openView();
    ASSERT_TRUE(view);
    void* registered = nullptr;
    EXPECT_EQ(unit->get(70002, kAudioUnitScope_Global, 0, &registered), noErr);
    EXPECT_EQ(registered, view->view()->storage);
    EXPECT_TRUE(engine->sizeWindow(320, 240));
    EXPECT_EQ(frameOf(view->pane()).size.width, 320);
    EXPECT_EQ(frameOf(view->pane()).size.height, 240);
    view->close();
    EXPECT_EQ(unit->get(70002, kAudioUnitScope_Global, 0, &registered), noErr);
    EXPECT_EQ(registered, nullptr);
}

TEST_P(View, TimerDrivesTheEditorsIdleEvery50Milliseconds) {
    const int before = timers();
    auto view = openView();
    ASSERT_TRUE(view);
    EXPECT_EQ(timers(), before + 1);
    {
        ScopedSpy spy(engine);
        view->runEventLoop(0.2);  // at 0, 50, 100, 150 and 200 ms
        EXPECT_EQ(spy.spy.idles, 5);
        view->runEventLoop(0.049);
        EXPECT_EQ(spy.spy.idles, 5);
        view->runEventLoop(0.001);
        EXPECT_EQ(spy.spy.idles, 6);
        // Closing the view stops the idle calls and closes the editor.
        view->close();
        EXPECT_EQ(timers(), before);
        EXPECT_EQ(spy.spy.closes, 1);
        view->runEventLoop(0.5);
        EXPECT_EQ(spy.spy.idles, 6);
    }
    // Reopening creates a new timer.
    auto again = openView();
    ASSERT_TRUE(again);
    EXPECT_EQ(timers(), before + 1);
}

TEST_P(View, AViewClosedBeforeItsUiExistsClosesNoEditor) {
    ScopedSpy spy(engine);
    ComponentInstance view = nullptr;
    ASSERT_EQ(OpenAComponent(autest::module(product()).view(), &view), noErr);
    EXPECT_EQ(CloseComponent(view), noErr);
    EXPECT_EQ(spy.spy.closes, 0);
    EXPECT_EQ(spy.spy.opens, 0);
}

TEST_P(View, GesturesReachTheHostsViewListener) {
    auto view = openView();
    ASSERT_TRUE(view);
    auhost::ListenerRecorder listeners(unit->unit(), 48);
    EXPECT_TRUE(engine->beginEdit(9));
    EXPECT_TRUE(engine->endEdit(9));
    ASSERT_EQ(view->mouseEvents().size(), 2u);
    EXPECT_EQ(view->mouseEvents()[0].parameter, 9u);
    EXPECT_EQ(view->mouseEvents()[0].event, kAudioUnitCarbonViewEvent_MouseDownInControl);
    EXPECT_EQ(view->mouseEvents()[1].event, kAudioUnitCarbonViewEvent_MouseUpInControl);
    // With a view no parameter notification is sent, only the gestures.
    ASSERT_EQ(listeners.notices().size(), 2u);
    EXPECT_EQ(listeners.notices()[0].type, kAudioUnitEvent_BeginParameterChangeGesture);
    EXPECT_EQ(listeners.notices()[1].type, kAudioUnitEvent_EndParameterChangeGesture);
}

TEST_P(View, ATimerTheLoopRefusesSoundsABeepAndTheViewStillOpens) {
    CarbonSetEventLoopTimerLimit(auhost::eventLoop(), timers());
    const int beeps = auhost::beepCount();
    auto view = openView();
    CarbonSetEventLoopTimerLimit(auhost::eventLoop(), 1024);
    ASSERT_TRUE(view);
    EXPECT_EQ(auhost::beepCount(), beeps + 1);
    EXPECT_TRUE(engine->getEditor()->isOpen());
}

TEST_P(View, AUnitClosedBeforeItsViewLeavesTheViewHarmless) {
    const int before = timers();
    auto view = openView();
    ASSERT_TRUE(view);
    unit.reset();
    EXPECT_EQ(timers(), before);  // the view no longer idles a deleted engine
    view->runEventLoop(0.2);
    view->close();
}

TEST_P(View, ACreateWithoutAUnitFails) {
    OSStatus result = noErr;
    auto view = auhost::HostedView::open(autest::module(product()).view(), nullptr, {0, 0}, &result);
    ASSERT_TRUE(view);
    EXPECT_EQ(result, kAudioUnitErr_FailedInitialization);
    EXPECT_EQ(timers(), 0);
}

INSTANTIATE_FOR_EACH_PRODUCT(View);
