"""scripts/package.sh run on two copies of the tree in two unrelated folders gives the same
bytes, and the package holds what a Windows user needs: the exe of the tree's version, a
README.txt and the licence with Windows line ends, and a checksum file that verifies."""
import concurrent.futures
import hashlib
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import peversion  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
JOBS = os.environ.get("GLIMMER_PACKAGE_JOBS", "4")


def tree_files():
    """The files of the tree as it stands: tracked and new, without what git ignores."""
    listed = subprocess.run(["git", "-C", str(ROOT), "ls-files", "-z", "-co", "--exclude-standard"],
                            check=True, capture_output=True).stdout
    return [name for name in listed.decode().split("\0") if name and (ROOT / name).is_file()]


def copy_tree(to):
    for name in tree_files():
        target = to / name
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(ROOT / name, target)


def package(tree):
    env = dict(os.environ, BUILD_DIR=str(tree / "out" / "release"), DIST_DIR=str(tree / "dist"),
               BUILD_JOBS=JOBS)
    result = subprocess.run(["bash", str(tree / "scripts" / "package.sh")], env=env,
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError(f"package.sh failed in {tree}:\n{result.stdout}\n{result.stderr}")
    return tree / "dist"


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = pathlib.Path(tempfile.mkdtemp(prefix="glimmer-package-"))
        # Two folders of different depth and name length, so any path that got into the
        # binary or the zip shows as a difference.
        cls.trees = [cls.work / "a", cls.work / "second-checkout" / "of" / "the-tree"]
        for tree in cls.trees:
            copy_tree(tree)
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            cls.dists = list(pool.map(package, cls.trees))
        cls.version = (ROOT / "VERSION").read_text().strip()
        cls.name = f"VarazIveviduradu-{cls.version}.zip"

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_two_folders_give_the_same_bytes(self):
        first, second = ((dist / self.name).read_bytes() for dist in self.dists)
        self.assertEqual(hashlib.sha256(first).hexdigest(), hashlib.sha256(second).hexdigest())
        self.assertEqual((self.dists[0] / "SHA256SUMS").read_bytes(),
                         (self.dists[1] / "SHA256SUMS").read_bytes())
        print(f"package {self.name}: {len(first)} bytes, sha256 {hashlib.sha256(first).hexdigest()}")

    def test_the_checksum_file_verifies_the_zip(self):
        dist = self.dists[0]
        digest = hashlib.sha256((dist / self.name).read_bytes()).hexdigest()
        self.assertEqual((dist / "SHA256SUMS").read_text(), f"{digest}  {self.name}\n")
        subprocess.run(["sha256sum", "--check", "--strict", "SHA256SUMS"], cwd=dist, check=True,
                       capture_output=True)

    def test_the_zip_holds_the_exe_readme_and_licence(self):
        with zipfile.ZipFile(self.dists[0] / self.name) as zf:
            self.assertEqual(zf.namelist(), ["VarazIveviduradu.exe", "README.txt", "LICENSE.txt"])
            self.assertIsNone(zf.testzip())
            exe = zf.read("VarazIveviduradu.exe")
            readme = zf.read("README.txt").decode("ascii")
            licence = zf.read("LICENSE.txt").decode("ascii")
            dates = {info.date_time for info in zf.infolist()}
        self.assertEqual(exe[:2], b"MZ")
        self.assertEqual(peversion.string_value(exe, "FileVersion"), self.version)
        self.assertNotIn(b".debug", exe, "the exe is stripped")
        self.assertEqual(len(dates), 1, "one fixed date for every entry")
        for text in (readme, licence):
            self.assertNotIn("\n", text.replace("\r\n", ""), "Windows line ends only")
        self.assertIn(f"Kestu Glimmerhood {self.version}", readme)
        for topic in ("VarazIveviduradu.ini", r"HKEY_CURRENT_USER\Software\VarazIveviduradu",
                      "Windows 2000", "Removing it"):
            self.assertIn(topic, readme)
        self.assertIn("MIT License", licence)


if __name__ == "__main__":
    unittest.main()
