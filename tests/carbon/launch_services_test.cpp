// Opening a URL: the opener found on PATH gets the URL as its one argument,
// verbatim, with no shell between (so a URL full of shell characters runs
// nothing else); without an opener nothing runs; bad URLs are refused.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/carbon/LaunchServices.h"
#include "platform/corefoundation/CFString.h"
#include "support/FakeOpener.h"

namespace {

using testsupport::FakeOpener;

CFURLRef makeUrl(const char* text) {
    CFStringRef s = CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingASCII);
    CFURLRef url = CFURLCreateWithString(kCFAllocatorDefault, s, nullptr);
    CFRelease(s);
    return url;
}

bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

TEST(LaunchServices, TheOpenerGetsTheUrlAsItsOneArgument) {
    FakeOpener opener;
    // Shell characters a URL may carry: in a shell this line would create a file.
    const std::string marker = opener.folder() + "/ran";
    const std::string text = "https://cordane.example/a;touch$IFS" + marker + "&b=$(touch$IFS" + marker + ")'x'";
    CFURLRef url = makeUrl(text.c_str());
    ASSERT_NE(url, nullptr);
    CFURLRef launched = nullptr;
    EXPECT_EQ(LSOpenCFURLRef(url, &launched), noErr);
    EXPECT_EQ(launched, url);
    if (launched != nullptr) CFRelease(launched);
    EXPECT_EQ(opener.calls(1), std::vector<std::string>{"1|" + text});
    EXPECT_FALSE(exists(marker));

    // Every call opens once more.
    EXPECT_EQ(LSOpenCFURLRef(url, nullptr), noErr);
    EXPECT_EQ(opener.calls(2).size(), 2u);
    CFRelease(url);
}

TEST(LaunchServices, WithoutAnOpenerNothingRuns) {
    FakeOpener opener(FakeOpener::Installed::No);
    CFURLRef url = makeUrl("https://cordane.example/");
    CFURLRef launched = url;
    EXPECT_EQ(LSOpenCFURLRef(url, &launched), kLSApplicationNotFoundErr);
    EXPECT_EQ(launched, nullptr);
    CFRelease(url);
}

TEST(LaunchServices, RefusesWhatIsNoUrlToOpen) {
    FakeOpener opener;
    CFURLRef launched = nullptr;
    EXPECT_EQ(LSOpenCFURLRef(nullptr, &launched), paramErr);
    // A relative URL that an opener would read as an option.
    CFURLRef option = makeUrl("--help");
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(LSOpenCFURLRef(option, &launched), paramErr);
    EXPECT_EQ(launched, nullptr);
    CFRelease(option);
    EXPECT_TRUE(opener.calls(0).empty());
}

}  // namespace
