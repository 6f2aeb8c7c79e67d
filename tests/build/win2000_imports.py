"""Fails when the exe imports, at load or through a delay-load descriptor, a function that
Windows 2000 does not have, or when its PE header asks for a system newer than 5.0.

A function counts as present on Windows 2000 when mingw-w64's own headers declare it with
_WIN32_WINNT and WINVER 0x0500 and _WIN32_IE 0x0501 (Internet Explorer 5.01 came with it), and it is
not on the short reviewed list below of newer functions those headers leave unguarded. The C
runtime's imports have no such guards; they are judged by the reviewed list alone.

Usage: win2000_imports.py --exe EXE --cc I686_GCC [--defs DIR]  (DIR: the delay-load .def lists,
whose functions the exe may import at their first call)."""
import argparse
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

import peimports

# The system DLLs of Windows 2000 that the program may use at all.
WINDOWS_2000_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "shell32.dll", "ole32.dll",
                     "oleaut32.dll", "advapi32.dll", "msimg32.dll", "msvcrt.dll", "shlwapi.dll", "comdlg32.dll",
                     "version.dll", "winmm.dll", "psapi.dll", "imm32.dll", "ws2_32.dll", "ntdll.dll"}

# Reviewed: newer than Windows 2000 (the version that brought each in brackets) yet declared by
# mingw-w64's headers with _WIN32_WINNT 0x0500. Keep a name here when a header leaves it unguarded.
NEWER_UNGUARDED = {
    "kernel32.dll": {
        # Vectored exception handling [XP; the continue handlers Vista].
        "AddVectoredExceptionHandler", "RemoveVectoredExceptionHandler",
        "AddVectoredContinueHandler", "RemoveVectoredContinueHandler",
        # System and process information [XP, XP SP1, XP SP2, XP SP3, Vista].
        "GetNativeSystemInfo", "IsWow64Process", "GetSystemWow64DirectoryA", "GetSystemWow64DirectoryW",
        "Wow64DisableWow64FsRedirection", "Wow64RevertWow64FsRedirection", "GetLogicalProcessorInformation",
        "GetNumaHighestNodeNumber", "GetCurrentProcessorNumber", "GetSystemTimes", "GetProcessHandleCount",
        "GetProcessId", "GetThreadId", "IsProcessInJob", "CheckRemoteDebuggerPresent",
        # Modules and the DLL search path [XP, XP SP1].
        "GetModuleHandleExA", "GetModuleHandleExW", "SetDllDirectoryA", "SetDllDirectoryW",
        "GetDllDirectoryA", "GetDllDirectoryW",
        # Activation contexts [XP].
        "CreateActCtxA", "CreateActCtxW", "ActivateActCtx", "DeactivateActCtx", "ReleaseActCtx",
        # Others [XP, XP SP2, Vista].
        "AttachConsole", "EncodePointer", "DecodePointer", "HeapSetInformation", "ConvertFiberToThread",
        "TzSpecificLocalTimeToSystemTime", "SetThreadStackGuarantee",
    },
    "user32.dll": {"GetLayeredWindowAttributes", "PrintWindow", "GetRawInputData", "GetRawInputDeviceList",
                   "RegisterRawInputDevices"},
    # Exported by name only from common controls 6 [XP]; 5.8 has them by ordinal.
    "comctl32.dll": {"SetWindowSubclass", "RemoveWindowSubclass", "DefSubclassProc", "GetWindowSubclass"},
    "psapi.dll": {"GetProcessImageFileNameA", "GetProcessImageFileNameW"},
    "advapi32.dll": {"RegGetValueA", "RegGetValueW", "RegDeleteKeyExA", "RegDeleteKeyExW"},
    # msvcrt.dll 7.0 [XP] brought these; Windows 2000 has 6.1.
    "msvcrt.dll": {"___lc_codepage_func", "___lc_handle_func", "___mb_cur_max_func", "__iob_func",
                   "_aligned_malloc", "_aligned_free", "_aligned_realloc", "_time64", "_localtime64",
                   "_gmtime64", "_mktime64", "_ctime64", "_ftime64", "_stat64", "_fstat64", "_wstat64",
                   "_strtoi64", "_strtoui64", "_wcstoi64", "_wcstoui64"},
}
SECURE_CRT = re.compile(r".+_s$")  # the secure-CRT family [Vista's msvcrt.dll]

HEADERS = ("windows.h", "commctrl.h", "shellapi.h", "shlobj.h", "shlwapi.h", "objbase.h", "oleauto.h",
           "commdlg.h", "mmsystem.h", "psapi.h", "imm.h", "winsock2.h", "aclapi.h")
DEFINES = ("-D_WIN32_WINNT=0x0500", "-DWINVER=0x0500", "-D_WIN32_IE=0x0501")


def def_imports(folder):
    """[(dll, function)] listed in the delay-load .def files."""
    result = []
    for path in sorted(Path(folder).glob("*.def")):
        dll, exports = None, False
        for line in path.read_text().splitlines():
            line = line.strip()
            if not line or line.startswith(";"):
                continue
            if line.startswith("LIBRARY"):
                dll = line.split()[1]
            elif line == "EXPORTS":
                exports = True
            elif exports:
                result.append((dll, line.split()[0].split("@")[0]))
    return result


# Vista functions the headers must hide at 0x0500, or the judge itself is broken (wrong defines,
# headers that no longer guard by version).
CANARIES = {"GetTickCount64", "InitializeSRWLock"}


def undeclared(cc, functions):
    """Those of functions that the headers do not declare for Windows 2000."""
    functions = set(functions) | CANARIES
    with tempfile.TemporaryDirectory() as folder:
        source = Path(folder) / "win2000.c"
        lines = [f"#include <{h}>" for h in HEADERS]
        lines += [f"static void *const p_{f} = (void *)&{f};" for f in sorted(functions)]
        source.write_text("\n".join(lines) + "\n")
        done = subprocess.run([cc, "-fsyntax-only", "-fmax-errors=0", *DEFINES, str(source)],
                              capture_output=True, text=True, env={**os.environ, "LC_ALL": "C"})
    missing = set(re.findall(r"'(\w+)' undeclared", done.stderr))
    if done.returncode and not missing:
        raise RuntimeError(f"the header check did not compile:\n{done.stderr}")
    if not CANARIES <= missing:
        raise RuntimeError(f"the headers declare {', '.join(sorted(CANARIES - missing))} for 0x0500: "
                           "they cannot tell Windows 2000's functions from newer ones")
    return missing


def too_new(version):
    return tuple(version) > (5, 0)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--cc", required=True)
    parser.add_argument("--defs")
    args = parser.parse_args()
    image = peimports.Image(args.exe)
    imports = [("load", d.lower(), f) for d, f in image.load_imports()]
    imports += [("delay", d.lower(), f) for d, f in image.delay_imports()]
    if args.defs:
        imports += [("delay (.def)", d.lower(), f) for d, f in def_imports(args.defs)]
    if not any(kind == "load" for kind, _, _ in imports):
        sys.exit(f"no imports read from {args.exe}")
    by_header = {f for _, dll, f in imports if dll != "msvcrt.dll" and not f.startswith("#")}
    missing = undeclared(args.cc, by_header)
    kinds = {}
    for kind, dll, function in imports:
        kinds.setdefault((dll, function), set()).add(kind)
    failures = []
    for (dll, function), seen in sorted(kinds.items()):
        kind = ", ".join(sorted(seen))
        if dll not in WINDOWS_2000_DLLS:
            failures.append(f"{kind}: {dll} is not a DLL of Windows 2000 ({function})")
        elif function in missing:
            failures.append(f"{kind}: {dll} {function} is not declared for _WIN32_WINNT 0x0500")
        elif function in NEWER_UNGUARDED.get(dll, ()) or (dll == "msvcrt.dll" and SECURE_CRT.match(function)):
            failures.append(f"{kind}: {dll} {function} is newer than Windows 2000 (reviewed list)")
    for name, version in (("MajorOperatingSystemVersion", image.os_version),
                          ("MajorSubsystemVersion", image.subsystem_version)):
        if too_new(version):
            failures.append(f"PE header: {name} asks for {version[0]}.{version[1]}, newer than 5.0")
    counts = {kind: sum(1 for k, _, _ in set(imports) if k == kind) for kind in ("load", "delay", "delay (.def)")}
    print(f"{args.exe}: {counts['load']} functions imported at load, {counts['delay']} delay-loaded "
          f"({counts['delay (.def)']} in the .def lists); OS version {image.os_version[0]}.{image.os_version[1]}, "
          f"subsystem {image.subsystem_version[0]}.{image.subsystem_version[1]}")
    for line in failures:
        print(line)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
