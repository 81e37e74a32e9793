// The process name and the resource chain.

#include <gtest/gtest.h>

#include <string>

#include "corefoundation/CFTestSupport.h"
#include "platform/carbon/Processes.h"
#include "platform/carbon/Resources.h"
#include "support/ProcessName.h"

namespace {

using testsupport::ProcessName;

// Checks the process name and the bundle resource map through the Carbon calls. currentName asks
// for the name by the number kCurrentProcess, copies the string out as UTF-8 and releases the
// reference it was given, so the tests compare plain text; a failed call gives "<error>", which
// matches no expected name. Each renaming sits in its own block, so one ends before the next
// begins.
std::string currentName() {
    const ProcessSerialNumber psn{0, kCurrentProcess};
    CFStringRef name = nullptr;
    if (CopyProcessName(&psn, &name) != noErr) return "<error>";
    std::string text = cftest::text(name);
    CFRelease(name);
    return text;
}

}  // namespace

TEST(Processes, NameOfTheCurrentProcess) {
    {
        ProcessName renamed("LOGIC Pro X");
        EXPECT_EQ(currentName(), "LOGIC Pro X");
    }
    {
        ProcessName renamed("\xE9t\xE9");  // not UTF-8: read as Latin-1
        // The byte E9 is the Latin-1 code of é, whose UTF-8 form is C3 A9, so three bytes in
        // become five out.
        EXPECT_EQ(currentName(), "\xC3\xA9t\xC3\xA9");
    }
    ProcessSerialNumber psn{};
    ASSERT_EQ(GetCurrentProcess(&psn), noErr);
    EXPECT_EQ(psn.highLongOfPSN, 0u);
    EXPECT_EQ(psn.lowLongOfPSN, kCurrentProcess);
    const ProcessSerialNumber other{0, 99};
    CFStringRef name = nullptr;
    // A failed copy leaves the name null, so there is nothing to release.
    EXPECT_EQ(CopyProcessName(&other, &name), procNotFound);
    EXPECT_EQ(name, nullptr);
}

TEST(Resources, BundleMapBecomesCurrentUntilClosed) {
    const ResFileRefNum before = CurResFile();
    const ResFileRefNum map = CFBundleOpenBundleResourceMap(CFBundleGetMainBundle());
    EXPECT_NE(map, kResFileNotOpened);
    EXPECT_EQ(CurResFile(), map);
    UseResFile(before);
    EXPECT_EQ(CurResFile(), before);
    CFBundleCloseBundleResourceMap(CFBundleGetMainBundle(), map);
    EXPECT_EQ(CFBundleOpenBundleResourceMap(nullptr), kResFileNotOpened);
}
