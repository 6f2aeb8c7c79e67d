"""The exe's version resource says the version written in VERSION, in numbers and in text."""
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import peversion  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]


class VersionResourceTest(unittest.TestCase):
    def test_the_exe_carries_the_version_of_the_version_file(self):
        version = (ROOT / "VERSION").read_text().strip()
        major, minor = (int(part) for part in version.split("."))
        data = pathlib.Path(sys.argv[1]).read_bytes()
        file_version, product_version = peversion.fixed_versions(data)
        self.assertEqual(file_version, (major, minor, 0, 0))
        self.assertEqual(product_version, (major, minor, 0, 0))
        self.assertEqual(peversion.string_value(data, "FileVersion"), version)
        self.assertEqual(peversion.string_value(data, "ProductVersion"), version)
        self.assertEqual(peversion.string_value(data, "OriginalFilename"), "VarazIveviduradu.exe")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
