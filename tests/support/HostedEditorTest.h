#pragma once
// A test of a built plug-in's editor opened by a host in an X11 window under
// this process's Xvfb: the shared object the test's parameter names, loaded
// and opened at 44100 Hz in blocks of 512, its editor opened (effEditOpen) in
// the host's parent window of the editor's size, and idled once. `child` is
// the editor's window id as xdotool takes it. A test returns at once when
// `opened` is false (Xvfb missing, or SetUp failed).

// gtest and the host before Xlib (through the X11 fixture), whose macros clash with them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PluginHost.h"
#include "support/XvfbSupport.h"

namespace xvfb {

class HostedEditorTest : public X11Test, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        std::string error;
        plugin = PluginHost::load(GetParam(), &error);
        ASSERT_NE(plugin, nullptr) << error;
        plugin->open(44100.0f, 512);
        ERect* rect = nullptr;
        ASSERT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &rect), 1);
        parentWidth = rect->right - rect->left;
        parentHeight = rect->bottom - rect->top;
        X11Test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, asParent(parent)), 1);
        idle();
        XSync(host, False);
        const std::vector<Window> windows = children(host, parent);
        ASSERT_EQ(windows.size(), 1u);
        child = std::to_string(windows[0]);
        opened = true;
    }
    void TearDown() override {
        if (opened) plugin->dispatch(effEditClose);
        X11Test::TearDown();
        plugin.reset();
    }

    void idle() { plugin->dispatch(effEditIdle); }
    // Idles the editor until done() holds (within X11Test::pump's bound).
    bool until(const std::function<bool()>& done) {
        return pump([this] { idle(); }, done);
    }

    std::unique_ptr<PluginHost> plugin;
    std::string child;
    bool opened = false;
};

}  // namespace xvfb
