"""Reads a 32-bit PE image: the functions it imports when it is loaded, those it imports through
delay-load descriptors, and the Windows versions its optional header asks for.

ld leaves the delay-import data directory empty for dlltool's delay-load libraries (their
descriptors lie in .text and only the helper that binds them knows where), so the descriptors are
found by their shape: eight dwords, attributes 1 (RVAs), a DLL name, a module handle slot, an
import address table and a name table, all inside the image, and a zero time stamp.

As a program: peimports.py EXE prints one line per import, "load|delay DLL FUNCTION"."""
import struct
import sys
from pathlib import Path


class Image:
    def __init__(self, path):
        self.data = Path(path).read_bytes()
        if self.data[:2] != b"MZ":
            raise ValueError(f"{path}: not an MZ image")
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise ValueError(f"{path}: no PE signature")
        machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", self.data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", self.data, optional)[0]
        if magic != 0x10B:
            raise ValueError(f"{path}: not a 32-bit (PE32) image")
        self.machine = machine
        (self.os_version, self.image_version, self.subsystem_version) = [
            struct.unpack_from("<HH", self.data, optional + offset) for offset in (40, 44, 48)]
        count = struct.unpack_from("<I", self.data, optional + 92)[0]
        self.directories = [struct.unpack_from("<II", self.data, optional + 96 + 8 * i) for i in range(count)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, vsize, rva, raw_size, raw = struct.unpack_from("<8sIIII", self.data, table + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode(), rva, max(vsize, raw_size), raw, raw_size))

    def offset(self, rva):
        """File offset of rva, or None outside the sections' file data."""
        for _, start, size, raw, raw_size in self.sections:
            if start <= rva < start + size:
                return raw + rva - start if rva - start < raw_size else None
        return None

    def inside(self, rva):
        return any(start <= rva < start + size for _, start, size, _, _ in self.sections)

    def dword(self, rva):
        at = self.offset(rva)
        return None if at is None or at + 4 > len(self.data) else struct.unpack_from("<I", self.data, at)[0]

    def string(self, rva, limit=256):
        at = self.offset(rva)
        if at is None:
            return None
        end = self.data.find(b"\0", at, at + limit)
        return None if end < 0 else self.data[at:end].decode("latin-1")

    def names(self, table_rva):
        """The functions named by a name table (an import lookup table) at table_rva."""
        result = []
        while True:
            entry = self.dword(table_rva)
            if not entry:
                return result
            result.append(f"#{entry & 0xFFFF}" if entry & 0x80000000 else self.string(entry + 2))
            table_rva += 4

    def load_imports(self):
        """[(dll, function)] of the import directory: what the loader binds before the program runs."""
        rva = self.directories[1][0] if len(self.directories) > 1 else 0
        result = []
        while rva:
            lookup, _, _, name, address = struct.unpack_from("<IIIII", self.data, self.offset(rva))
            if not name:
                break
            dll = self.string(name)
            result += [(dll, f) for f in self.names(lookup or address)]
            rva += 20
        return result

    def delay_descriptors(self):
        """RVAs of the delay-load descriptors: the data directory's, or those found by their shape."""
        rva, size = self.directories[13] if len(self.directories) > 13 else (0, 0)
        if rva:
            found, at = [], rva
            while self.dword(at + 4):
                found.append(at)
                at += 32
            return found
        found = []
        for _, start, _, raw, raw_size in self.sections:
            for pos in range(raw, raw + raw_size - 31, 4):
                attrs, name, module, iat, names, _, _, stamp = struct.unpack_from("<8I", self.data, pos)
                if attrs != 1 or stamp or not all(self.inside(r) for r in (name, module, iat, names)):
                    continue
                dll = self.string(name, 64)
                if dll and dll.lower().endswith(".dll") and dll.isprintable():
                    found.append(start + pos - raw)
        return found

    def delay_imports(self):
        """[(dll, function)] bound at their first call through delay-load descriptors."""
        result = []
        for rva in self.delay_descriptors():
            _, name, _, _, names = struct.unpack_from("<5I", self.data, self.offset(rva))
            dll = self.string(name)
            result += [(dll, f) for f in self.names(names)]
        return result


def main():
    image = Image(sys.argv[1])
    for kind, imports in (("load", image.load_imports()), ("delay", image.delay_imports())):
        for dll, function in imports:
            print(kind, dll, function)


if __name__ == "__main__":
    main()
