// Bundles: a module file or a folder with the information dictionary beside
// it or inside it.

#include <gtest/gtest.h>

#include <string>

#include "CFTestSupport.h"
#include "support/TempFolder.h"

using cftest::Ref;
using cftest::text;
using testsupport::TempFolder;

namespace {

// Writes small bundles into a temporary folder and checks what CFBundle reads from them. This
// property list is put beside some modules and inside the folder, fileUrl turns each path into a
// URL, and the bundle made from it is asked for its version and identifier. The other tests cover
// URLs that give no bundle and the bundle of the running test program.
const char kInfo[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\"><dict>\n"
    "  <key>CFBundleIdentifier</key><string>org.example.plugin</string>\n"
    "  <key>CFBundleVersion</key><string>3.3.0</string>\n"
    "</dict></plist>\n";

// The Ref is made on the heap because it can be neither copied nor moved. The caller owns it and
// keeps it in a unique_ptr, which releases the URL at the end of the scope.
Ref<CFURLRef>* fileUrl(const std::string& path, bool folder) {
    return new Ref<CFURLRef>(CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(path.data()), static_cast<CFIndex>(path.size()), folder));
}

}  // namespace

TEST(CFBundle, InformationDictionaryOfModulesAndFolders) {
    TempFolder folder;
    ASSERT_TRUE(cftest::writeFile(folder.file("Plugin.so"), "not a real module"));
    ASSERT_TRUE(cftest::writeFile(folder.file("Plugin.plist"), kInfo));
    ASSERT_TRUE(cftest::writeFile(folder.file("Bare.so"), ""));
    ASSERT_TRUE(cftest::writeFile(folder.file("tool"), ""));
    ASSERT_TRUE(cftest::writeFile(folder.file("tool.plist"), kInfo));
    ASSERT_TRUE(cftest::writeFile(folder.file("Broken.so"), ""));
    // The key has no value, so this list cannot be read; the bundle must still be created, only
    // without entries.
    ASSERT_TRUE(cftest::writeFile(folder.file("Broken.plist"), "<plist><dict><key>x</key></dict></plist>"));
    ASSERT_TRUE(cftest::writeFile(folder.file("Info.plist"), kInfo));

    struct Case {
        const char* name;  // "" for the folder itself
        bool declares;
    };
    // Plugin.so finds Plugin.plist, with the extension replaced, and tool finds tool.plist, with
    // one added. Bare.so has no list beside it, and the folder uses the Info.plist inside it.
    const Case cases[] = {{"Plugin.so", true}, {"tool", true}, {"Bare.so", false}, {"Broken.so", false}, {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool isFolder = c.name[0] == 0;
        std::unique_ptr<Ref<CFURLRef>> url(fileUrl(isFolder ? folder.path() : folder.file(c.name), isFolder));
        Ref<CFBundleRef> bundle(CFBundleCreate(nullptr, *url));
        ASSERT_TRUE(bundle);
        // The dictionary is lent by the bundle, so it is not released here. It exists even when no
        // list was read, and then has a count of 0.
        CFDictionaryRef info = CFBundleGetInfoDictionary(bundle);
        ASSERT_NE(info, nullptr);
        CFTypeRef version = CFBundleGetValueForInfoDictionaryKey(bundle, kCFBundleVersionKey);
        EXPECT_EQ(version != nullptr, c.declares);
        if (c.declares) {
            EXPECT_EQ(text(static_cast<CFStringRef>(version)), "3.3.0");
            EXPECT_EQ(text(CFBundleGetIdentifier(bundle)), "org.example.plugin");
        } else {
            EXPECT_EQ(CFDictionaryGetCount(info), 0);
            EXPECT_EQ(CFBundleGetIdentifier(bundle), nullptr);
        }
        Ref<CFURLRef> back(CFBundleCopyBundleURL(bundle));
        EXPECT_TRUE(CFEqual(back, *url));
    }
}

TEST(CFBundle, NothingThereIsNoBundle) {
    TempFolder folder;
    std::unique_ptr<Ref<CFURLRef>> missing(fileUrl(folder.file("absent.so"), false));
    EXPECT_EQ(CFBundleCreate(nullptr, *missing), nullptr);
    Ref<CFURLRef> web(CFURLCreateWithString(nullptr, CFSTR("https://cordane.example/"), nullptr));
    EXPECT_EQ(CFBundleCreate(nullptr, web), nullptr);
    EXPECT_EQ(CFBundleCreate(nullptr, nullptr), nullptr);
}

TEST(CFBundle, MainBundleIsTheRunningProgram) {
    CFBundleRef main = CFBundleGetMainBundle();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(CFBundleGetMainBundle(), main);
    // The URL is a copy and needs a Ref, while the main bundle is only lent.
    Ref<CFURLRef> url(CFBundleCopyBundleURL(main));
    Ref<CFStringRef> name(CFURLCopyLastPathComponent(url));
    // This is the file name of the test program, so renaming the program means changing it here.
    EXPECT_EQ(text(name), "cordane_corefoundation_tests");
}
