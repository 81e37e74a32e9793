// URLs: which texts are URLs, file URLs made from paths and back, and the
// path operations.

#include <gtest/gtest.h>

#include <string>

#include "CFTestSupport.h"

using cftest::Ref;
using cftest::str;
using cftest::text;

TEST(CFURL, WhichTextsAreUrls) {
    struct Case {
        const char* text;
        bool valid;
        const char* scheme;  // nullptr: none
    };
    // A percent sign passes only with two hex digits after it, so "%20" is accepted while "%zz"
    // and "%4" are refused. Text without a scheme is still a URL, but empty text is not.
    const Case cases[] = {
        {"https://cordane.example/", true, "https"},
        {"http://example.org/a?b=c&d=%20#top", true, "http"},
        {"mailto:someone@example.org", true, "mailto"},
        {"relative/path", true, nullptr},
        {"https://cordane.example/a b", false, nullptr},  // a space
        {"https://cordane.example/\"q\"", false, nullptr},  // a quote
        {"https://x/`id`", false, nullptr},
        {"https://x/%zz", false, nullptr},
        {"https://x/%4", false, nullptr},
        {"1http://x/", false, nullptr},  // a scheme starts with a letter
        {"ht_tp://x/", false, nullptr},
        {"https://x/\xC3\xA9", false, nullptr},  // not ASCII
        {"line\nbreak", false, nullptr},
        {"", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ref<CFStringRef> s(str(c.text));
        Ref<CFURLRef> url(CFURLCreateWithString(nullptr, s, nullptr));
        // Stops the test on a mismatch, since the checks below need a real URL.
        ASSERT_EQ(url.get() != nullptr, c.valid);
        if (!c.valid) continue;
        // The text must come back as it was given, with escapes such as "%20" neither decoded nor
        // encoded again.
        EXPECT_TRUE(CFEqual(CFURLGetString(url), s));
        Ref<CFStringRef> scheme(CFURLCopyScheme(url));
        EXPECT_EQ(scheme.get() != nullptr, c.scheme != nullptr);
        if (c.scheme != nullptr) {
            EXPECT_EQ(text(scheme), c.scheme);
        }
    }
}

TEST(CFURL, FilePathsRoundTrip) {
    struct Case {
        const char* path;
        // Given to the creating call, not found out from the disk; it decides whether the URL ends
        // in a slash.
        bool folder;
        // Bytes that are not plain URL characters become escapes while the separators stay: "c#d%"
        // turns into "c%23d%25", and the two UTF-8 bytes of the accented letter become "%C3%A9".
        const char* url;
        // Escapes are decoded and a folder's closing slash is dropped, except for the root, which
        // is nothing but that slash.
        const char* back;  // CFURLCopyFileSystemPath
        const char* last;
        const char* extension;  // nullptr: none
    };
    // Two edges: the root has a last component that is an empty string, not null, and a name whose
    // only dot comes first has no extension.
    const Case cases[] = {
        {"/tmp/user.fxp", false, "file:///tmp/user.fxp", "/tmp/user.fxp", "user.fxp", "fxp"},
        {"/tmp/a b/c#d%.fxb", false, "file:///tmp/a%20b/c%23d%25.fxb", "/tmp/a b/c#d%.fxb", "c#d%.fxb", "fxb"},
        {"/home/u/Caf\xC3\xA9", true, "file:///home/u/Caf%C3%A9/", "/home/u/Caf\xC3\xA9", "Caf\xC3\xA9", nullptr},
        {"/", true, "file:///", "/", "", nullptr},
        {"/tmp/.hidden", false, "file:///tmp/.hidden", "/tmp/.hidden", ".hidden", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Ref<CFStringRef> path(str(c.path));
        Ref<CFURLRef> url(CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, c.folder));
        ASSERT_TRUE(url);
        EXPECT_EQ(text(CFURLGetString(url)), c.url);
        EXPECT_EQ(CFURLHasDirectoryPath(url) != 0, c.folder);
        Ref<CFStringRef> back(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
        EXPECT_EQ(text(back), c.back);
        Ref<CFStringRef> last(CFURLCopyLastPathComponent(url));
        EXPECT_EQ(text(last), c.last);
        Ref<CFStringRef> extension(CFURLCopyPathExtension(url));
        EXPECT_EQ(extension.get() != nullptr, c.extension != nullptr);
        if (c.extension != nullptr) {
            EXPECT_EQ(text(extension), c.extension);
        }
        // A URL made from the URL's own text is the same URL.
        Ref<CFURLRef> again(CFURLCreateWithString(nullptr, CFURLGetString(url), nullptr));
        // The text is taken as already encoded. Were it encoded a second time, "%25" would become
        // "%2525" and the two would differ.
        EXPECT_TRUE(CFEqual(again, url));
    }
}

TEST(CFURL, PathBytesThatAreNotUtf8SurviveAsBytes) {
    // 0xFF never occurs in UTF-8, so this path has no text form. The array has no NUL; its size is
    // passed instead.
    const UInt8 path[] = {'/', 't', 'm', 'p', '/', 0xFF, 'x'};
    Ref<CFURLRef> url(CFURLCreateFromFileSystemRepresentation(nullptr, path, sizeof path, false));
    ASSERT_TRUE(url);
    EXPECT_EQ(text(CFURLGetString(url)), "file:///tmp/%FFx");
    UInt8 buffer[16];
    ASSERT_TRUE(CFURLGetFileSystemRepresentation(url, true, buffer, sizeof buffer));
    // Reading the buffer as a C string depends on the NUL that the call adds. Seven path bytes and
    // that NUL need 8, which is why a size of 7 is refused below.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), std::string(reinterpret_cast<const char*>(path), 7));
    EXPECT_FALSE(CFURLGetFileSystemRepresentation(url, true, buffer, 7));  // no room for the NUL
    // The undecodable byte gives null, not a path with a replacement character.
    EXPECT_EQ(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle), nullptr);
}

TEST(CFURL, RefusedPathsAndNonFileUrls) {
    // The full size is passed, so the NUL lies inside the path. It has to be refused, not cut down
    // to "/a".
    const UInt8 withNul[] = {'/', 'a', 0, 'b'};
    EXPECT_EQ(CFURLCreateFromFileSystemRepresentation(nullptr, withNul, sizeof withNul, false), nullptr);
    EXPECT_EQ(CFURLCreateFromFileSystemRepresentation(nullptr, withNul, 0, false), nullptr);
    Ref<CFURLRef> web(CFURLCreateWithString(nullptr, CFSTR("https://cordane.example/x"), nullptr));
    UInt8 buffer[64];
    EXPECT_FALSE(CFURLGetFileSystemRepresentation(web, true, buffer, sizeof buffer));
    EXPECT_EQ(CFURLCopyFileSystemPath(web, kCFURLPOSIXPathStyle), nullptr);
    // An encoded NUL never becomes a path.
    Ref<CFURLRef> sneaky(CFURLCreateWithString(nullptr, CFSTR("file:///tmp/a%00b"), nullptr));
    // The escape is well formed, so the URL itself exists; only turning it into a path fails.
    // Decoded, it would end the path at "/tmp/a" for anything that reads C strings.
    ASSERT_TRUE(sneaky);
    EXPECT_FALSE(CFURLGetFileSystemRepresentation(sneaky, true, buffer, sizeof buffer));
    Ref<CFURLRef> base(CFURLCreateWithString(nullptr, CFSTR("https://x/"), nullptr));
    // It is the base that causes the refusal: relative text with a null base is accepted in
    // WhichTextsAreUrls.
    EXPECT_EQ(CFURLCreateWithString(nullptr, CFSTR("y"), base), nullptr);
}

TEST(CFURL, RelativePathsAreTakenFromTheCurrentFolder) {
    const UInt8 relative[] = {'a', '.', 't', 'x', 't'};
    Ref<CFURLRef> url(CFURLCreateFromFileSystemRepresentation(nullptr, relative, sizeof relative, false));
    Ref<CFStringRef> path(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    char folder[4096];
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    // The root already ends in a slash, so adding another would give "//a.txt".
    const std::string expected = std::string(folder) + (std::string(folder) == "/" ? "" : "/") + "a.txt";
    EXPECT_EQ(text(path), expected);
}

TEST(CFURL, AppendingAndDeletingComponents) {
    // There is no closing slash here, yet appending must keep "u" and put the separator in itself.
    Ref<CFURLRef> folder(CFURLCreateWithString(nullptr, CFSTR("file:///home/u"), nullptr));
    Ref<CFURLRef> file(CFURLCreateCopyAppendingPathComponent(nullptr, folder, CFSTR("my bank/x.fxb"), false));
    EXPECT_EQ(text(CFURLGetString(file)), "file:///home/u/my%20bank%2Fx.fxb");  // one component: its "/" is encoded
    Ref<CFURLRef> sub(CFURLCreateCopyAppendingPathComponent(nullptr, folder, CFSTR("sub"), true));
    EXPECT_EQ(text(CFURLGetString(sub)), "file:///home/u/sub/");
    // The encoded slash does not separate components, so the whole of "my%20bank%2Fx.fxb" goes,
    // not just "x.fxb".
    Ref<CFURLRef> up(CFURLCreateCopyDeletingLastPathComponent(nullptr, file));
    EXPECT_EQ(text(CFURLGetString(up)), "file:///home/u/");
    // The closing slash belongs to the component, so "sub/" is removed as a whole.
    Ref<CFURLRef> upFromFolder(CFURLCreateCopyDeletingLastPathComponent(nullptr, sub));
    EXPECT_EQ(text(CFURLGetString(upFromFolder)), "file:///home/u/");
}
