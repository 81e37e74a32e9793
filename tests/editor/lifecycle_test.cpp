// The window's life: opened, closed and reopened many times it gives back every
// view and bitmap reference; parameter writes after closing, or from another
// thread while the window opens and closes, never reach a deleted control
// (the sanitizer build turns any such touch into a failure).

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EditorTestSupport.h"

namespace {

using editortest::EditorBench;

std::vector<CBitmap*> bitmapsOf(VornEditor* e) {
    return {e->backgroundBitmap, e->ledBitmap,  e->rockerBitmap, e->bigKnobBitmap, e->creditsBitmap, e->smallKnobBitmap,
            e->displayBitmap,    e->stepBitmap, e->randomBitmap, e->defaultBitmap, e->pasteBitmap,   e->copyBitmap};
}

TEST(EditorLifecycle, BitmapsAreLoadedOnceAndHeldOnlyByTheEditorWhileClosed) {
    EditorBench bench;
    for (CBitmap* b : bitmapsOf(bench.editor())) {
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isLoaded()) << b->getResourceID();
        // A host that creates the plug-in only to scan it pays no decoding.
        EXPECT_FALSE(b->isDecoded()) << b->getResourceID();
        EXPECT_EQ(b->getNbReference(), 1);
    }
    // The window's size comes from the background's header alone.
    ERect* rect = nullptr;
    ASSERT_EQ(bench.dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right - rect->left, 600);
    EXPECT_EQ(rect->bottom - rect->top, 372);
    ASSERT_TRUE(bench.open());
    bench.idle();  // the first drawing of the window
    EXPECT_TRUE(bench.editor()->backgroundBitmap->isDecoded());
    EXPECT_GT(bench.editor()->backgroundBitmap->getNbReference(), 1);
    bench.close();
    for (CBitmap* b : bitmapsOf(bench.editor())) EXPECT_EQ(b->getNbReference(), 1) << b->getResourceID();
}

TEST(EditorLifecycle, ManyOpeningsAndClosingsGiveEverythingBack) {
    EditorBench bench;
    const std::vector<CBitmap*> bitmaps = bitmapsOf(bench.editor());
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(bench.open());
        ASSERT_NE(bench.frame(), nullptr);
        EXPECT_TRUE(bench.editor()->editorOpen);
        bench.idle();
        if (round % 4 == 1) {
            // Close with a pop-up list open, or with the credits showing.
            bench.frame()->injectMouse(kMouseDown, CPoint(80, 34), kLButton);
            bench.frame()->injectMouse(kMouseUp, CPoint(80, 34), 0);
            EXPECT_NE(bench.frame()->getOpenMenu(), nullptr);
        } else if (round % 4 == 2) {
            bench.frame()->injectMouse(kMouseDown, CPoint(550, 340), kLButton);
            bench.frame()->injectMouse(kMouseUp, CPoint(550, 340), 0);
            EXPECT_EQ(bench.control(kTagCredits)->getValue(), 1.0f);
        }
        bench.close();
        EXPECT_EQ(bench.frame(), nullptr);
        EXPECT_FALSE(bench.editor()->editorOpen);
        for (CBitmap* b : bitmaps) ASSERT_EQ(b->getNbReference(), 1) << b->getResourceID();
    }
    // Closing again, without a window, does nothing.
    bench.close();
    EXPECT_EQ(bench.frame(), nullptr);
}

TEST(EditorLifecycle, OpeningCreditsAreHiddenAndTheDisplayRunsAgain) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    bench.frame()->injectMouse(kMouseDown, CPoint(550, 340), kLButton);
    bench.frame()->injectMouse(kMouseUp, CPoint(550, 340), 0);
    bench.editor()->creditsShown = true;
    bench.close();
    ASSERT_TRUE(bench.open());
    EXPECT_FALSE(bench.editor()->creditsShown);
    EXPECT_EQ(bench.control(kTagCredits)->getValue(), 0.0f);
    EXPECT_EQ(bench.frame()->getModalView(), nullptr);
}

TEST(EditorLifecycle, ParameterWritesAfterCloseTouchNoControl) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    bench.close();
    AEffect* e = bench.engine->getAeffect();
    for (int32_t i = 0; i < 48; ++i) e->setParameter(e, i, 0.5f);
    bench.dispatch(effSetProgram, 0, 3);
    bench.idle();  // idle without a window touches nothing either
    EXPECT_EQ(bench.frame(), nullptr);
}

TEST(EditorLifecycle, SecondOpenWithoutCloseReplacesTheWindow) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    ASSERT_TRUE(bench.open());
    EXPECT_EQ(bench.views().size(), 81u);
    bench.close();
    for (CBitmap* b : bitmapsOf(bench.editor())) EXPECT_EQ(b->getNbReference(), 1) << b->getResourceID();
}

TEST(EditorLifecycle, EngineDeletedWithTheWindowOpenFreesIt) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    bench.idle();
    bench.engine.reset();
}

TEST(EditorLifecycle, UpdatesFromAnotherThreadNeverMeetAClosingWindow) {
    EditorBench bench;
    AEffect* e = bench.engine->getAeffect();
    std::atomic<bool> stop{false};
    std::atomic<long> writes{0};
    // The host's automation thread: writes every parameter over and over.
    std::thread automation([&] {
        float v = 0.0f;
        while (!stop.load()) {
            for (int32_t i = 0; i < 48; ++i) e->setParameter(e, i, v);
            v = v >= 1.0f ? 0.0f : v + 0.01f;
            writes.fetch_add(48);
        }
    });
    for (int round = 0; round < 60; ++round) {
        ASSERT_TRUE(bench.open());
        bench.idle();
        bench.close();
    }
    stop.store(true);
    automation.join();
    EXPECT_GT(writes.load(), 0);
    EXPECT_EQ(bench.editor()->updatesInFlight.load(), 0);
}

}  // namespace
