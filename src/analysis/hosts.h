// Every host and fixed address the program talks to, in one table. All hosts are invented.
#pragma once

namespace hosts {

// The maker's home page; also the default key text of the pattern cipher.
inline constexpr const char* HomePage = INKREEL_KEY_TEXT;
// Answers "1" when a version newer than this build exists.
inline constexpr const char* UpdatePage = "http://inkreel-home.test/update/v6.4.1.txt";
inline constexpr const char* HelpPage = "http://inkreel-home.test/help.html";
inline constexpr const char* SearchPage = "http://comic-search.inkreel.test/";
// Fixed User-Agent of both clients until the first analysis sets the browser one.
inline constexpr const char* MakerUserAgent = "Inkreel/6.4.1 (+http://inkreel-home.test/)";

} // namespace hosts
