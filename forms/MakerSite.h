#pragma once
// The maker's web site: its host, and the pages the tray commands and the
// about dialog open. Every address handed to the shell carries its scheme:
// ShellExecute guesses one only for hosts of the "www." form, so a bare host
// such as ours would open nothing.
#include <string>

namespace site {

inline constexpr const char* kHost = "kestu-utility.example";

inline std::string Address(const char* pathAndQuery) { return std::string("http://") + kHost + pathAndQuery; }

inline std::string HomeAddress() { return Address("/"); }
inline std::string HelpAddress() { return Address("/helper.php?program=kestuglimmerhood"); }
inline std::string QnAAddress() { return Address("/helper.php?go=qna"); }
inline std::string DonateAddress() { return Address("/helper.php?go=donate"); }

} // namespace site
