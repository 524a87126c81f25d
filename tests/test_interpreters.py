"""The same bits from every build: each interpreter's run writes the results of a fixed table of
states to build/result-bits/, and every table of the same sources must be identical.

Set CONDUCTIVITY_EXPECT_BUILDS (e.g. "3.9 3.12 3.13") to make a missing table an error rather
than a build that is simply not compared; the last run of CI does."""
import hashlib
import os
import struct
import sys

import Conductivity
from conductivity_tools.components import constants, natural_gas
from validation import literature

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLES = os.path.join(ROOT, "build", "result-bits")
# What the results depend on: the library's sources and the inputs of the table.
SOURCES = [os.path.join("src", "model"), os.path.join("src", "bindings"),
           os.path.join("conductivity_tools", "components.csv"),
           os.path.join("conductivity_tools", "components.py"), os.path.join("validation", "literature.py"),
           os.path.join("validation", "formulas.py"),
           os.path.join("tests", "test_interpreters.py")]
SANITIZED = bool(os.environ.get("CONDUCTIVITY_SANITIZED"))
# Names a build of the same interpreter made another way, e.g. "wheel" for the repaired wheel
# that scripts/wheel installs: its table is written beside the source build's and compared.
LABEL = os.environ.get("CONDUCTIVITY_BUILD_LABEL", "")

GAS_STATES = [(90.0, 1.0), (300.0, 40.0), (300.0, 5000.0), (370.8, 6289.3), (150.0, 20000.0),
              (1200.0, 100.0), (300.0, 1e-4), (600.0, 1e-6)]  # K, mol/m3; the last two dilute
LIQUID_TEMPERATURES = [150.0, 200.0, 273.15, 300.0, 350.0]  # K


def source_digest():
    """Digest of the sources and inputs: tables written from other ones are not compared."""
    digest = hashlib.sha256()
    for entry in SOURCES:
        path = os.path.join(ROOT, entry)
        names = sorted(os.path.relpath(os.path.join(top, name), path) for top, _, files in os.walk(path)
                       for name in files) if os.path.isdir(path) else [""]
        for name in names:
            digest.update(os.path.join(entry, name).encode())
            with open(os.path.join(path, name) if name else path, "rb") as source:
                digest.update(source.read())
    return digest.hexdigest()[:16]


def result_table():
    """One line per state: a label, the result's 64 bits in hexadecimal (NaN sign and payload
    included), and its repr."""
    rows = []
    for case in literature.CASES:
        rows.append((case["id"], literature.evaluate(case)))
    for n in (1, 2, 3, 5, 10, 20):
        names, x = natural_gas(n)
        *lists, Cv = constants(names)
        obj = Conductivity.cpp_Conductivity(*lists)
        obj.set_Cv(Cv)
        for T, rho in GAS_STATES:
            rows.append((f"natural-gas-{n} gas {T} K {rho} mol/m3", obj.conductivity(T, rho, x, 2)))
        for T in LIQUID_TEMPERATURES:
            rows.append((f"natural-gas-{n} liquid {T} K", obj.conductivity(T, 0.0, x, 1)))
    return [f"{label}: {struct.pack('>d', value).hex()} {value!r}" for label, value in rows]


def build_name():
    version = f"{sys.version_info.major}.{sys.version_info.minor}"
    return f"python-{version}" + ("-sanitized" if SANITIZED else "") + (f"-{LABEL}" if LABEL else "")


def read_tables(digest):
    tables = {}
    for file_name in sorted(os.listdir(TABLES)):
        with open(os.path.join(TABLES, file_name)) as table:
            lines = table.read().splitlines()
        if lines and lines[0] == f"sources {digest}":
            tables[file_name[:-len(".txt")]] = lines[1:]
    return tables


def test_every_build_gives_the_same_bits():
    digest, mine = source_digest(), result_table()
    os.makedirs(TABLES, exist_ok=True)
    with open(os.path.join(TABLES, build_name() + ".txt"), "w") as table:
        table.write("\n".join([f"sources {digest}"] + mine) + "\n")
    tables = read_tables(digest)
    expected = [f"python-{version}" for version in os.environ.get("CONDUCTIVITY_EXPECT_BUILDS", "").split()]
    missing = [name for name in expected if name not in tables]
    assert not missing, f"no result table of these sources from {missing} in {TABLES}"
    for name, lines in tables.items():
        differ = [f"{a}  |  {b}" for a, b in zip(mine, lines) if a != b]
        assert len(lines) == len(mine) and not differ, (
            f"{build_name()} and {name} differ in {len(differ)} states:\n" + "\n".join(differ[:10]))
    print(f"same bits in {len(mine)} states from: {', '.join(sorted(tables))}")
