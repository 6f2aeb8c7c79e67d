"""Reads the version resource of a PE file: the fixed file information and the strings of
its string table, without Windows (the exe is checked on the build machine)."""
import struct

FIXED_SIGNATURE = struct.pack("<I", 0xFEEF04BD)


def fixed_versions(data):
    """(file version, product version) as tuples of four numbers."""
    at = data.find(FIXED_SIGNATURE)
    if at < 0:
        raise ValueError("no VS_FIXEDFILEINFO in the file")
    _, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", data, at)

    def split(ms, ls):
        return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    return split(file_ms, file_ls), split(product_ms, product_ls)


def string_value(data, key):
    """The text of one entry of the string table: a String block is its length, the value's
    length in characters, a type, the key, padding to 32 bits, then the value."""
    needle = (key + "\0").encode("utf-16-le")
    at = data.find(needle)
    if at < 0:
        raise ValueError(f"no {key!r} in the version strings")
    start = at - 6
    _, value_chars, _ = struct.unpack_from("<3H", data, start)
    value_at = at + len(needle)
    value_at += (-(value_at - start)) % 4
    raw = data[value_at:value_at + 2 * value_chars]
    return raw.decode("utf-16-le").rstrip("\0")
