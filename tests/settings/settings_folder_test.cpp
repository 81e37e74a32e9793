// The per-user settings folder: where it is from the environment, and that a
// path that cannot be named in full gives no folder rather than a cut one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/settings/SettingsFolder.h"

namespace {

// Sets (or, for nullopt, removes) one environment variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(SettingsFolder, FromTheEnvironment) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg, home;
        const char* expected;  // "" for no folder
    };
    const Case cases[] = {
        {"absolute XDG_CONFIG_HOME", "/tmp/config", "/home/u", "/tmp/config/Product/"},
        {"relative XDG_CONFIG_HOME falls back to HOME", "config", "/home/u", "/home/u/.config/Product/"},
        {"empty XDG_CONFIG_HOME falls back to HOME", "", "/home/u", "/home/u/.config/Product/"},
        {"no XDG_CONFIG_HOME", std::nullopt, "/home/u", "/home/u/.config/Product/"},
        {"relative HOME", std::nullopt, "home/u", ""},
        {"neither", std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        char out[256] = "stale";
        EXPECT_EQ(userSettingsFolder("Product", out, sizeof out), c.expected[0] != 0);
        EXPECT_STREQ(out, c.expected);
    }
}

TEST(SettingsFolder, APathThatDoesNotFitIsNoFolder) {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/x");
    const std::string full = "/x/Product/";  // 11 characters and the terminator
    char out[64];
    EXPECT_TRUE(userSettingsFolder("Product", out, full.size() + 1));
    EXPECT_EQ(out, full);
    out[0] = 'q';
    EXPECT_FALSE(userSettingsFolder("Product", out, full.size()));
    EXPECT_STREQ(out, "");
    out[0] = 'q';
    EXPECT_FALSE(userSettingsFolder("Product", out, 0));
    EXPECT_EQ(out[0], 'q') << "a size of 0 writes nothing";
    EXPECT_FALSE(userSettingsFolder("", out, sizeof out));
    EXPECT_FALSE(userSettingsFolder(nullptr, out, sizeof out));
}

}  // namespace
