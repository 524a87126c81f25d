"""The extension module exports its init function and nothing of the model: the model is built
with hidden symbol visibility, so no other extension or program can bind to its internals."""
import re
import shutil
import subprocess

import pytest

import Conductivity

# Mangled names of entities of the C++ standard library (std::, __gnu_cxx::): template
# instantiations the standard headers declare with default visibility, emitted as weak symbols.
STANDARD_LIBRARY = re.compile(r"_ZZ?(T[ISV])?N?K?(St|S[absiod]|9__gnu_cxx)")
LINKER = {"_init", "_fini", "_edata", "_end", "__bss_start"}


def exported_symbols(path):
    listing = subprocess.run(["nm", "-D", "--defined-only", path], check=True, capture_output=True,
                             text=True).stdout
    return [line.split()[-1] for line in listing.splitlines() if line.strip()]


@pytest.mark.skipif(shutil.which("nm") is None, reason="nm (binutils) is not installed")
def test_only_the_init_function_is_exported():
    symbols = exported_symbols(Conductivity.__file__)
    assert "PyInit_Conductivity" in symbols
    own = [s for s in symbols if s != "PyInit_Conductivity" and s not in LINKER and not STANDARD_LIBRARY.match(s)]
    assert own == []
