#pragma once
// The shell's special folders as the shell list knows them. Each member after
// the first stands for the system folder whose CSIDL_ constant has the same
// suffix; the order is the order in which an item is matched against them.

namespace fw {

enum TSpecialFolder : int {
    SF_FILESYSTEMFOLDER, // none of the special folders
    SF_BITBUCKET,
    SF_CONTROLS,
    SF_DESKTOP,
    SF_DESKTOPDIRECTORY,
    SF_DRIVES,
    SF_FONTS,
    SF_NETHOOD,
    SF_NETWORK,
    SF_PERSONAL,
    SF_PRINTERS,
    SF_PROGRAMS,
    SF_RECENT,
    SF_SENDTO,
    SF_STARTMENU,
    SF_STARTUP,
    SF_TEMPLATES,
    SF_FAVORITES,
    SF_COMMON_STARTMENU,
    SF_COMMON_STARTUP,
    SF_COMMON_DESKTOPDIRECTORY,
    SF_APPDATA,
    SF_PRINTHOOD,
    SF_COMMON_FAVORITES,
    SF_INTERNET_CACHE,
    SF_COOKIES,
    SF_HISTORY,
    SF_COMMON_PROGRAMS,
    SF_ALTSTARTUP,
    SF_COMMON_APPDATA,
    SF_COMMON_DOCUMENTS,
    SF_INTERNET,
    SF_LOCAL_APPDATA,
    SF_MYPICTURES,
    SF_PROGRAM_FILES,
    SF_SYSTEM,
    SF_PROGRAM_FILES_COMMON,
};

constexpr int kSpecialFolderCount = SF_PROGRAM_FILES_COMMON + 1;

// The CSIDL_ value of a special folder; -1 for SF_FILESYSTEMFOLDER.
int SpecialFolderCsidl(TSpecialFolder kind);

} // namespace fw
