#pragma once
// The maker's web page, opened in the user's browser when the credits close.

// The page's address: a setting of this build, under the reserved .example
// domain until the maker has a page of its own.
inline constexpr char kMakersWebAddress[] = "https://cordane.example/";

// [main thread] Opens kMakersWebAddress through Launch Services; nothing
// happens when the address is not a URL or no browser can be started.
void openMakersPage();
