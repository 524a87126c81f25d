"""What the test files share: building an object with its independent transcription, number
stand-ins for the conversion tests, bit comparison and finding other interpreters."""
import os

import Conductivity
from conductivity_tools.components import constants
from validation import formulas
from validation.formulas import R  # noqa: F401  (the gas constant, J/(mol K), for the tests)


def build(names=None, lists=None, Cv=None):
    """A cpp_Conductivity and the matching formulas.TranscribedMixture, from component names or lists."""
    if names is not None:
        *lists, Cv = constants(names)
    obj = Conductivity.cpp_Conductivity(*lists)
    if Cv is not None:
        obj.set_Cv(Cv)
    return obj, formulas.TranscribedMixture(*lists, Cv=Cv)


class HasFloat:
    """A number only through __float__."""

    def __init__(self, value):
        self.value = value

    def __float__(self):
        return self.value

    def __repr__(self):
        return f"HasFloat({self.value!r})"


class HasIndex:
    """A number only through __index__."""

    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value

    def __repr__(self):
        return f"HasIndex({self.value!r})"


def same_bits(a, b):
    """Equal as doubles, NaN equal to NaN."""
    return a == b or (a != a and b != b)


def find_interpreter(version):
    """Path of a working pythonX.Y other than this one, or None."""
    import glob
    import subprocess

    candidates = [f"python{version}"]
    pyenv_root = os.environ.get("PYENV_ROOT", os.path.expanduser("~/.pyenv"))
    candidates += sorted(glob.glob(os.path.join(pyenv_root, "versions", f"{version}.*", "bin", f"python{version}")))
    candidates += [f"/usr/bin/python{version}", f"/usr/local/bin/python{version}"]
    for candidate in candidates:
        try:
            subprocess.run([candidate, "-c", "pass"], check=True, capture_output=True, timeout=30)
            return candidate
        except (OSError, subprocess.SubprocessError):
            continue
    return None
