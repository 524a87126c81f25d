import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "examples"))

import Conductivity  # noqa: E402
import formulas  # noqa: E402
from components import constants  # noqa: E402

R = 8.31446261815324


def build(names=None, lists=None, Cv=None):
    """A cpp_Conductivity and the matching formulas.Mixture, from component names or lists."""
    if names is not None:
        *lists, Cv = constants(names)
    obj = Conductivity.cpp_Conductivity(*lists)
    if Cv is not None:
        obj.set_Cv(Cv)
    return obj, formulas.Mixture(*lists, Cv=Cv)


@pytest.fixture
def methanol_benzene():
    return build(lists=[[512.64, 562.05], [1.18e-4, 2.56e-4], [0.224, 0.268], [0.565, 0.210],
                        [0.032042, 0.078114], [337.69, 353.24]])


@pytest.fixture
def methane_co2():
    # Validation constants of the 174.8 bar worked case.
    return build(lists=[[190.56, 304.12], [9.86e-05, 9.407e-05], [0.286, 0.274], [0.011, 0.225],
                        [0.016043, 0.04401], [111.66, 194.7]], Cv=[30.78, 31.73])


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
