// Windows and views as geometry: panes in a window, embedding, moving and
// sizing, and disposal of whole subtrees.

#include <gtest/gtest.h>

#include "platform/carbon/MacWindows.h"

namespace {

HIRect frameOf(HIViewRef view) {
    HIRect r{};
    HIViewGetFrame(view, &r);
    return r;
}

class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const Rect bounds{0, 0, 480, 640};
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window), noErr);
    }
    void TearDown() override { DisposeWindow(window); }
    WindowRef window = nullptr;
};

}  // namespace

TEST_F(ViewsTest, WindowHasARootOfItsSizeAndANativeHandle) {
    HIViewRef root = HIViewGetRoot(window);
    ASSERT_NE(root, nullptr);
    const HIRect r = frameOf(root);
    EXPECT_EQ(r.size.width, 640);
    EXPECT_EQ(r.size.height, 480);
    ControlRef other = nullptr;
    EXPECT_EQ(GetRootControl(window, &other), noErr);
    EXPECT_EQ(other, root);
    EXPECT_EQ(GetWindowNativeHandle(window), nullptr);
    SetWindowNativeHandle(window, reinterpret_cast<void*>(0x2a00001));
    EXPECT_EQ(GetWindowNativeHandle(window), reinterpret_cast<void*>(0x2a00001));
}

TEST_F(ViewsTest, PaneEmbeddingMovingAndSizing) {
    const Rect paneBounds{20, 10, 120, 210};  // top, left, bottom, right
    ControlRef pane = nullptr;
    ASSERT_EQ(CreateUserPaneControl(window, &paneBounds, 0, &pane), noErr);
    EXPECT_EQ(HIViewGetSuperview(pane), HIViewGetRoot(window));
    EXPECT_EQ(HIViewGetFirstSubview(HIViewGetRoot(window)), pane);
    EXPECT_EQ(frameOf(pane).origin.x, 10);
    EXPECT_EQ(frameOf(pane).size.width, 200);

    const Rect childBounds{0, 0, 372, 600};
    ControlRef child = nullptr;
    ASSERT_EQ(CreateUserPaneControl(window, &childBounds, 0, &child), noErr);
    HIViewMoveBy(child, 10, 20);
    ASSERT_EQ(EmbedControl(child, pane), noErr);
    EXPECT_EQ(HIViewGetSuperview(child), pane);
    EXPECT_EQ(HIViewGetNextView(pane), nullptr);  // no longer beside the pane in the root
    EXPECT_EQ(frameOf(child).origin.x, 10);  // it stays where it is in the window
    EXPECT_EQ(frameOf(child).origin.y, 20);
    EXPECT_EQ(GetControlOwner(child), window);

    SizeControl(pane, 600, 372);  // the origin stays
    Rect bounds{};
    GetControlBounds(pane, &bounds);
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.top, 20);
    EXPECT_EQ(bounds.right, 610);
    EXPECT_EQ(bounds.bottom, 392);

    // A view cannot go inside itself or its children; the root goes nowhere.
    EXPECT_NE(EmbedControl(pane, child), noErr);
    EXPECT_NE(EmbedControl(HIViewGetRoot(window), pane), noErr);
    EXPECT_EQ(HIViewGetSuperview(child), pane);

    HIViewMoveBy(pane, 5, 6);  // moves the child with it
    EXPECT_EQ(frameOf(child).origin.x, 15);
    EXPECT_EQ(frameOf(child).origin.y, 26);
    HIRect moved{{0, 0}, {100, 50}};
    HIViewSetFrame(pane, &moved);
    EXPECT_EQ(frameOf(child).origin.x, 0);
    EXPECT_EQ(frameOf(child).size.width, 600);
    HIViewMoveBy(pane, 10, 20);

    SetControlReference(child, 77);
    EXPECT_EQ(GetControlReference(child), 77);

    DisposeControl(pane);  // frees the child with it
    EXPECT_EQ(HIViewGetFirstSubview(HIViewGetRoot(window)), nullptr);
}

TEST_F(ViewsTest, DisposingTheWindowFreesItsViews) {
    const Rect b{0, 0, 10, 10};
    ControlRef a = nullptr, c = nullptr;
    CreateUserPaneControl(window, &b, 0, &a);
    CreateUserPaneControl(window, &b, 0, &c);
    EmbedControl(c, a);
    EXPECT_EQ(HIViewGetFirstSubview(a), c);
    // TearDown disposes the window; LeakSanitizer would report the views otherwise.
}

TEST(Views, RefusedCalls) {
    const Rect b{0, 0, 10, 10};
    ControlRef out = reinterpret_cast<ControlRef>(1);
    EXPECT_NE(CreateUserPaneControl(nullptr, &b, 0, &out), noErr);
    EXPECT_EQ(out, nullptr);
    WindowRef w = nullptr;
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, 0, nullptr, &w), paramErr);
    HIRect r{};
    EXPECT_NE(HIViewGetFrame(nullptr, &r), noErr);
    EXPECT_NE(HIViewMoveBy(nullptr, 1, 1), noErr);
    SizeControl(nullptr, 1, 1);
    DisposeControl(nullptr);
    DisposeWindow(nullptr);
}
