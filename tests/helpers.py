"""What the test files share: building an object with its independent transcription, number
stand-ins for the conversion tests, bit comparison, finding other interpreters, running the
type checkers on a user file, and the CoolProp the accuracy maps were made with."""
import os
import re
import subprocess
import sys
import threading

import pytest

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


def densities_unlike_the_transcription(points, constants):
    """The map's states (fluid, T, p) whose Peng-Robinson density is not, bit for bit, the
    independent transcription's (validation.peng_robinson) for the constants of their fluid; a
    state the companion did not answer (no density) is passed by."""
    from validation import peng_robinson

    differing = []
    for point in points:
        if point["rho_pr"] is None:
            continue
        c = constants[point["fluid"]]
        found = peng_robinson.density(point["T_K"], point["p_Pa"], [c["Tc"]], [c["Vc"]], [c["Zc"]], [c["omega"]],
                                      [1.0], point["path"])
        if not same_bits(found.rho, point["rho_pr"]):
            differing.append((point["fluid"], point["T_K"], point["p_Pa"]))
    return differing


def library_values_unlike_the_installed(points, constants, routes):
    """The map's states (fluid, T, p, route) whose stored conductivity on a route is not, bit
    for bit, what the installed module gives at its density and Cv; a route that gave no
    density is passed by."""
    from validation import library

    differing = []
    for point in points:
        for route in routes:
            rho, value = point[f"rho_{route}"], point[f"lambda_{route}"]
            if rho is None:
                continue
            computed = library.conductivity(constants[point["fluid"]], point["path"], point["T_K"], rho,
                                            point["Cv_JmolK"])
            if not same_bits(computed, value):
                differing.append((point["fluid"], point["T_K"], point.get("p_Pa"), route))
    return differing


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


def checker_env(**extra):
    """The type checkers read the installed stubs and packages only: the sanitizer runtimes the
    sanitized suite preloads stay out of them (and out of the Node.js that runs pyright)."""
    env = {name: value for name, value in os.environ.items() if name != "LD_PRELOAD"}
    return dict(env, **extra)


def write_user_file(folder, header, cases):
    """A user file for the checkers: the header, then one line of code per case as (name, code),
    each ending in a comment with its name. (the file's path, {case name: its line number})."""
    lines, case_line = header.splitlines(), {}
    for name, code in cases:
        lines.append(f"{code}  # {name}")
        case_line[name] = len(lines)
    path = folder / "user.py"
    path.write_text("\n".join(lines) + "\n")
    return path, case_line


def mypy_strict_flags(path, timeout=600):
    """(the lines of a user file that mypy --strict flags, its output), run in the file's folder."""
    result = subprocess.run([sys.executable, "-m", "mypy", "--strict", "--no-incremental", path.name],
                            cwd=path.parent, env=checker_env(), capture_output=True, text=True, timeout=timeout)
    assert "import-not-found" not in result.stdout and "import-untyped" not in result.stdout, result.stdout
    return {int(line) for line in re.findall(r"user\.py:(\d+): error:", result.stdout)}, result.stdout


def pyright_strict_flags(path, timeout=600):
    """(the lines of a user file that pyright in strict mode flags, its output), run in the file's
    folder on a copy that opens with the strict comment; lines are the user file's own."""
    strict = path.parent / "strict_user.py"
    strict.write_text("# pyright: strict\n" + path.read_text())
    result = subprocess.run([sys.executable, "-m", "pyright", "--pythonpath", sys.executable, strict.name],
                            cwd=path.parent, env=checker_env(PYRIGHT_PYTHON_IGNORE_WARNINGS="1"),
                            capture_output=True, text=True, timeout=timeout)
    lines = {int(line) - 1 for line in re.findall(r"strict_user\.py:(\d+):\d+ - error:", result.stdout)}
    return lines, result.stdout + result.stderr


def looped(mixture, T, x, **state):
    """The reference of Mixture.evaluate: one Mixture.conductivity call per state, in flat index
    order; state holds p or rho, and any keywords of the call."""
    import numpy as np

    given = {k: v for k, v in state.items() if k in ("p", "rho")}
    (name, value), = given.items()
    keywords = {k: v for k, v in state.items() if k not in given}
    x = np.asarray(x)
    shape = np.broadcast_shapes(np.shape(T), np.shape(value), x.shape[:-1])
    T, value = np.broadcast_to(T, shape), np.broadcast_to(value, shape)
    rows = np.broadcast_to(x, shape + x.shape[-1:])
    out = np.empty(shape)
    for index in np.ndindex(shape):
        out[index] = mixture.conductivity(float(T[index]), rows[index].tolist(), **{name: float(value[index])},
                                          **keywords)
    return out


def caught(call):
    """(result or the exception raised, the warnings given) of a call."""
    import warnings

    with warnings.catch_warnings(record=True) as given:
        warnings.simplefilter("always")
        try:
            result = call()
        except Exception as error:  # noqa: BLE001  (the outcome is what the row checks)
            result = error
    return result, given


def messages(given, category):
    """The texts of the warnings of a category among those given."""
    return [str(w.message) for w in given if issubclass(w.category, category)]


def coolprop():
    """CoolProp's module, or the test skipped where it is not installed."""
    import pytest

    return pytest.importorskip("CoolProp.CoolProp")


@pytest.fixture(scope="module")
def coolprop_reference():
    """validation.reference, for tests against CoolProp itself: skipped without CoolProp or with
    another release than the accuracy maps were made with."""
    from validation import grids  # it reads the release pinned in constraints.txt

    CoolProp = pytest.importorskip("CoolProp")
    if CoolProp.__version__ != grids.COOLPROP_RELEASE:
        pytest.skip(f"the map was made with CoolProp {grids.COOLPROP_RELEASE}, not {CoolProp.__version__}")
    from validation import reference

    return reference


def run_in_threads(target, arguments, switch_interval):
    """target(*args) for each args of `arguments`, each in a thread of its own, all at once, with the
    interpreter switching threads every `switch_interval` seconds (put back after)."""
    interval = sys.getswitchinterval()
    sys.setswitchinterval(switch_interval)
    try:
        threads = [threading.Thread(target=target, args=args) for args in arguments]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    finally:
        sys.setswitchinterval(interval)
