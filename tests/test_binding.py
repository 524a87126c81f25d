"""What a Python caller sees of the module: its namespace, texts, argument rules and errors."""
import subprocess
import sys

import pytest

import Conductivity
from helpers import HasFloat, HasIndex, find_interpreter
from validation.literature import METHANOL_BENZENE as LIQUID

cls = Conductivity.cpp_Conductivity
SELF = "self: Conductivity.cpp_Conductivity"
CALL = f"({SELF}, arg0: float, arg1: float, arg2: List[float], arg3: int) -> float"
SETTER = f"({SELF}, arg0: List[float]) -> None"
INIT_ARGS = ", ".join(f"arg{k}: List[float]" for k in range(6))


@pytest.fixture
def obj():
    return cls(*LIQUID)


# -- namespace and texts --------------------------------------------------------------------------

def test_module_namespace_and_docstring():
    assert Conductivity.__doc__ == "Is this documentation? This is documentation."
    python_own = {"__doc__", "__file__", "__loader__", "__name__", "__package__", "__spec__"}
    assert set(dir(Conductivity)) - python_own == {"cpp_Conductivity"}


def test_class_identity():
    assert (cls.__module__, cls.__qualname__, cls.__doc__) == ("Conductivity", "cpp_Conductivity", None)


@pytest.mark.parametrize("member, signature", [
    ("__init__", f"({SELF}, {INIT_ARGS}) -> None"),
    ("conductivity", CALL),
    ("dkdT", CALL),
    ("set_Cv", SETTER),
    ("set_dCvdT", SETTER),
])
def test_member_docstrings_are_the_generated_signatures(member, signature):
    assert getattr(cls, member).__doc__ == f"{member}{signature}\n"


# -- argument acceptance --------------------------------------------------------------------------

class FloatSub(float):
    pass


@pytest.mark.parametrize("T, rho", [
    (273.15, 1000.0), (273, 1000), (FloatSub(273.15), True), (HasFloat(300.0), HasIndex(7)),
], ids=["floats", "ints", "float-subclass-and-bool", "__float__-and-__index__"])
def test_numbers_accepted_for_float_arguments(obj, T, rho):
    value = obj.conductivity(T, rho, [0.5, 0.5], 1)
    assert value == obj.conductivity(float(T), float(rho), [0.5, 0.5], 1)


@pytest.mark.parametrize("bad", ["300", b"300", None, object(), 10 ** 400, [300.0]],
                         ids=["str", "bytes", "None", "object", "huge-int", "list"])
def test_non_numbers_refused_for_float_arguments(obj, bad):
    with pytest.raises(TypeError, match="incompatible function arguments"):
        obj.conductivity(bad, 1000.0, [0.5, 0.5], 1)


@pytest.mark.parametrize("key, same_as", [(True, 1), (HasIndex(2), 2), (1, 1)],
                         ids=["True-is-1", "__index__-2", "int"])
def test_phase_key_int_conversions(obj, key, same_as):
    assert obj.conductivity(300.0, 1000.0, [0.5, 0.5], key) == obj.conductivity(300.0, 1000.0, [0.5, 0.5], same_as)


@pytest.mark.parametrize("key", [2.0, FloatSub(1.0), 2 ** 31, -2 ** 31 - 1, "2", None],
                         ids=["2.0", "float-subclass", "2**31", "-2**31-1", "str", "None"])
def test_phase_key_refused(obj, key):
    with pytest.raises(TypeError, match="incompatible function arguments"):
        obj.conductivity(300.0, 1000.0, [0.5, 0.5], key)


@pytest.mark.parametrize("key", [0, 3, -1, 2 ** 31 - 1, -2 ** 31])
def test_bad_phase_key_values(obj, key):
    with pytest.raises(ValueError, match="^Bad phase key!$"):
        obj.conductivity(300.0, 1000.0, [0.5, 0.5], key)


@pytest.mark.parametrize("x", [(0.5, 0.5), [0.5, 0.5], range(1, 3)], ids=["tuple", "list", "range"])
def test_sequences_accepted(obj, x):
    expected = obj.conductivity(300.0, 1000.0, [float(v) for v in x], 1)
    assert obj.conductivity(300.0, 1000.0, x, 1) == expected


@pytest.mark.parametrize("x", ["ab", b"ab", {0: 0.5, 1: 0.5}, {0.5, 0.25}, (v for v in [0.5, 0.5]),
                               iter([0.5, 0.5]), [0.5, "0.5"], [0.5, None], 0.5],
                         ids=["str", "bytes", "dict", "set", "generator", "iterator", "str-element",
                              "None-element", "float"])
def test_non_sequences_refused(obj, x):
    with pytest.raises(TypeError, match="incompatible function arguments"):
        obj.conductivity(300.0, 1000.0, x, 1)


def test_error_raised_while_reading_a_sequence_propagates(obj):
    class Broken:
        def __len__(self):
            return 2

        def __getitem__(self, index):
            raise KeyError("element unreadable")

    with pytest.raises(KeyError, match="element unreadable"):
        obj.conductivity(300.0, 1000.0, Broken(), 1)


def test_type_error_message_for_a_method(obj):
    with pytest.raises(TypeError) as error:
        obj.conductivity(1, 1, [1], 2.0)
    assert str(error.value) == (
        "conductivity(): incompatible function arguments. The following argument types are supported:\n"
        f"    1. {CALL}\n\nInvoked with: {obj!r}, 1, 1, [1], 2.0")


def test_type_error_message_for_the_constructor():
    with pytest.raises(TypeError) as error:
        cls([1.0], [2.0], [3.0], [4.0], [5.0])
    assert str(error.value) == (
        "__init__(): incompatible constructor arguments. The following argument types are supported:\n"
        f"    1. Conductivity.cpp_Conductivity({INIT_ARGS})\n\n"
        "Invoked with: [1.0], [2.0], [3.0], [4.0], [5.0]")


@pytest.mark.parametrize("call, kwargs, shown", [
    (lambda o, **kw: o.conductivity(300.0, 1000.0, [0.5, 0.5], **kw), {"arg3": 1}, "; kwargs: arg3=1"),
    (lambda o, **kw: o.set_Cv(**kw), {"arg0": [1.0, 2.0]}, "kwargs: arg0=[1.0, 2.0]"),
], ids=["method-with-positional", "keyword-only"])
def test_keyword_arguments_refused(obj, call, kwargs, shown):
    with pytest.raises(TypeError) as error:
        call(obj, **kwargs)
    assert str(error.value).endswith(shown)


def test_wrong_argument_count_refused(obj):
    with pytest.raises(TypeError, match="incompatible function arguments"):
        obj.conductivity(300.0, 1000.0, [0.5, 0.5])


# -- results and exceptions -----------------------------------------------------------------------

def test_results_are_floats_even_when_nan(obj):
    assert obj.set_Cv([1.0, 2.0]) is None
    assert obj.set_dCvdT([1.0, 2.0]) is None
    value = obj.conductivity(600.0, 1000.0, [0.5, 0.5], 1)  # above both critical temperatures
    assert type(value) is float and value != value


@pytest.mark.parametrize("args", [(300.0, 1000.0, [0.5, 0.5], 1), (300.0, 1000.0, [0.5, 0.5], 7),
                                  (-1.0, 0.0, [], 2)], ids=["liquid", "bad-key", "short-x"])
def test_dkdT_always_raises_runtime_error(obj, args):
    with pytest.raises(RuntimeError) as error:
        obj.dkdT(*args)
    assert type(error.value) is RuntimeError
    assert str(error.value) == "Not implemented properly! Math needs debugging."


def test_dkdT_with_ill_formed_arguments_raises_the_conversion_error(obj):
    with pytest.raises(TypeError, match="^dkdT\\(\\): incompatible function arguments"):
        obj.dkdT(300.0, 1000.0, "x", 1)


# -- the object's life ----------------------------------------------------------------------------

def test_second_init_leaves_the_data_unchanged(obj):
    before = obj.conductivity(300.0, 1000.0, [0.5, 0.5], 1)
    assert obj.__init__([1.0], [1.0], [1.0], [1.0], [1.0], [1.0]) is None
    assert obj.__init__("anything") is None
    assert obj.conductivity(300.0, 1000.0, [0.5, 0.5], 1) == before


def test_no_new_attributes(obj):
    with pytest.raises(AttributeError):
        obj.temperature = 300.0


def test_subclass_that_calls_the_base_init():
    class Named(cls):
        def __init__(self, name, *lists):
            super().__init__(*lists)
            self.name = name

    mixture = Named("methanol-benzene", *LIQUID)
    assert mixture.name == "methanol-benzene"
    assert mixture.conductivity(300.0, 1.0, [0.5, 0.5], 1) == cls(*LIQUID).conductivity(300.0, 1.0, [0.5, 0.5], 1)


def test_subclass_that_forgets_the_base_init():
    class Forgetful(cls):
        def __init__(self):
            pass

    with pytest.raises(TypeError) as error:
        Forgetful()
    assert str(error.value) == "Conductivity.cpp_Conductivity.__init__() must be called when overriding __init__"


def test_init_with_bad_self():
    with pytest.raises(TypeError, match="called with invalid or missing `self` argument"):
        cls.__init__(object(), *LIQUID)


# -- the interpreter gate -------------------------------------------------------------------------

LOAD_BUILT_FILE = """
import importlib.machinery, importlib.util, os, sys
path, lazy = sys.argv[1], sys.argv[2] == "lazy"
if lazy:
    # Bind functions on first call, so that a symbol missing from this interpreter cannot stop
    # the load before the module's own version check runs.
    sys.setdlopenflags(os.RTLD_LAZY)
loader = importlib.machinery.ExtensionFileLoader("Conductivity", path)
found = importlib.util.spec_from_file_location("Conductivity", path, loader=loader)
try:
    importlib.util.module_from_spec(found)
except ImportError as error:
    print("ImportError:", error)
else:
    print("imported")
"""


@pytest.mark.parametrize("version", ["3.9", "3.10", "3.11", "3.12", "3.13"])
def test_built_file_loads_only_into_its_own_interpreter(version):
    interpreter = find_interpreter(version)
    if interpreter is None:
        pytest.skip(f"python{version} is not available")
    running = subprocess.run([interpreter, "-c", "import sys; print(sys.version)"],
                             capture_output=True, text=True).stdout.strip()
    built_for = f"{sys.version_info.major}.{sys.version_info.minor}"
    gate = (f"ImportError: Python version mismatch: module was compiled for Python {built_for}, "
            f"but the interpreter version is incompatible: {running}.")

    def load(binding):
        return subprocess.run([interpreter, "-c", LOAD_BUILT_FILE, Conductivity.__file__, binding],
                              capture_output=True, text=True, timeout=60).stdout.strip()

    if version == built_for:
        assert load("now") == load("lazy") == "imported"
        return
    # With lazy binding the module's own gate always speaks; with the interpreter's default
    # binding a newer C API may lack a symbol and refuse the file even earlier, still with an
    # ImportError.
    assert load("lazy") == gate
    assert load("now").startswith("ImportError:")
