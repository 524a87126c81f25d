"""Misuse from ordinary Python never takes the interpreter down: members on an instance that
holds no object, pickling and copying at every protocol, sequences whose length cannot be
trusted, numbers whose conversion raises or re-enters the object, complex numbers, reloading,
and what pybind11's dispatcher does with a refused argument whose repr() raises.
Each row runs in a child interpreter, so that a crash fails its row and not the run; the child
must end normally and print the exception it caught (the first line of it)."""
import os
import subprocess
import sys

import pytest

import Conductivity

SANITIZED = bool(os.environ.get("CONDUCTIVITY_SANITIZED"))

# What every child has before its row: the class, ways to reach an instance that holds no
# object, and objects made and freed first, so that freed memory is about to be reused.
PRELUDE = """
import copy, pickle
import Conductivity
cls = Conductivity.cpp_Conductivity
LIQUID = [[512.64, 562.05], [1.18e-4, 2.56e-4], [0.224, 0.268], [0.565, 0.210],
          [0.032042, 0.078114], [337.69, 353.24]]

class Sub(cls):
    pass

class Rebuildable(cls):
    def __init__(self, *lists):
        super().__init__(*lists)
        self.lists = lists

    def __reduce__(self):
        return Rebuildable, self.lists

kept = []

class SkipsBaseInit(cls):
    def __init__(self):
        kept.append(self)

def after_failed_init(*args):
    o = cls.__new__(cls)
    try:
        o.__init__(*args)
    except (TypeError, ValueError):
        pass
    return o

def kept_by_subclass():
    try:
        SkipsBaseInit()
    except TypeError:
        pass
    return kept.pop()

class Length:
    # A sequence of 0.5s whose __len__ answers from a list: a number, or an exception to raise.
    def __init__(self, *answers):
        self.answers = list(answers)

    def __len__(self):
        answer = self.answers.pop(0) if len(self.answers) > 1 else self.answers[0]
        if isinstance(answer, Exception):
            raise answer
        return answer

    def __getitem__(self, index):
        if index >= 2:
            raise IndexError(index)
        return 0.5

GAS = [[190.56, 304.12], [9.86e-5, 9.407e-5], [0.286, 0.274], [0.011, 0.225],
       [0.016043, 0.04401], [111.66, 194.7]]
GAS_STATE = (370.8, 6289.3, [0.755, 0.245], 2)

class Number:
    # A number through one method only (__float__, __index__ or __int__), which counts its calls
    # and runs `effect` before answering.
    def __init__(self, method, value, effect=None):
        self.method, self.value, self.effect, self.calls = method, value, effect, 0

    def answer(self):
        self.calls += 1
        if self.effect is not None:
            self.effect()
        return self.value

class Float(Number):
    def __init__(self, value, effect=None):
        super().__init__("__float__", value, effect)

    def __float__(self):
        return self.answer()

class Index(Number):
    def __init__(self, value, effect=None):
        super().__init__("__index__", value, effect)

    def __index__(self):
        return self.answer()

class Int(Number):
    def __init__(self, value, effect=None):
        super().__init__("__int__", value, effect)

    def __int__(self):
        return self.answer()

def raise_once(error):
    pending = [error]
    def effect():
        if pending:
            raise pending.pop()
    return effect

def raise_always(error):
    def effect():
        raise error
    return effect

def propagated(call, number, error):
    # call(number) must raise `error` itself, having asked the number once.
    try:
        call(number)
    except BaseException as caught:
        same = "itself" if caught is error else f"{type(caught).__name__}: {caught}"
        return f"{type(error).__name__} {same}, {number.calls} call"
    return f"no exception, {number.calls} call"

def gas_value(o):
    o.set_Cv([30.78, 31.73])
    return o.conductivity(*GAS_STATE)

def outcome(call):
    try:
        return "returned", call()
    except BaseException as error:
        return type(error).__name__, str(error)

class ReprInterrupts:
    # No number and no list: refused by every conversion. Its repr() raises KeyboardInterrupt.
    def __repr__(self):
        raise KeyboardInterrupt

def invoked_with(o, call):
    # The last line of the TypeError of a refused call, o's own repr written as "o".
    try:
        call()
    except TypeError as error:
        return str(error).splitlines()[-1].replace(repr(o), "o")
    return "not refused"

def unchanged_by_overtaking(o):
    # The instance answers as the first completed __init__ made it, and is freed cleanly.
    same = gas_value(o) == gas_value(cls(*GAS))
    del o
    import gc
    gc.collect()
    return same

for _ in range(50):
    churn = cls(*LIQUID)
    churn.set_Cv([30.0, 31.0])
    churn.conductivity(300.0, 1000.0, [0.5, 0.5], 2)
del churn
"""

RUN_ROW = """
{setup}
try:
    result = {call}
except BaseException as error:
    print(f"{{type(error).__name__}}: {{error}}")
else:
    print("returned", repr(result))
"""

NOT_INITIALISED = "TypeError: cpp_Conductivity object is not initialised: call __init__ first."
REFUSED = "TypeError: cannot pickle 'Conductivity.cpp_Conductivity' object"
TOO_LONG = "MemoryError: std::bad_alloc"

# Instances that hold no object, as a caller reaches them.
EMPTY = {
    "bare-new": "o = cls.__new__(cls)",
    "init-wrong-count": "o = after_failed_init([1.0])",
    "init-short-list": "o = after_failed_init([1.0, 2.0], [1.0], [1.0], [1.0], [1.0], [1.0])",
    "subclass-skipped-base-init": "o = kept_by_subclass()",
}
# Each member with well-formed arguments: (row name, member, arguments).
MEMBERS = [
    ("conductivity-liquid", "conductivity", "300.0, 1000.0, [0.5, 0.5], 1"),
    ("conductivity-gas", "conductivity", "300.0, 1000.0, [0.5, 0.5], 2"),
    ("dkdT", "dkdT", "300.0, 1000.0, [0.5, 0.5], 2"),
    ("set_Cv", "set_Cv", "[1.0, 2.0]"),
    ("set_dCvdT", "set_dCvdT", "[1.0, 2.0]"),
]
# Instances to pickle or copy, with the type name Python writes in its refusal.
PICKLED = {
    "constructed": ("o = cls(*LIQUID)", "Conductivity.cpp_Conductivity"),
    "subclass": ("o = Sub(*LIQUID)", "Sub"),
    "bare-new": ("o = cls.__new__(cls)", "Conductivity.cpp_Conductivity"),
}
PICKLING = ([f"pickle.dumps(o, {p})" for p in range(6)] + ["o.__reduce__()"]
            + [f"o.__reduce_ex__({p})" for p in range(6)] + ["copy.copy(o)", "copy.deepcopy(o)"])

INCOMPATIBLE = "TypeError: {}(): incompatible {} arguments. The following argument types are supported:"
CALL_REFUSED = INCOMPATIBLE.format("conductivity", "function")

# A second __init__ that completes while the first still converts its arguments, reached four
# ways; the first converts the liquid's constants, the second the gas's, which must win.
OVERTAKEN = {
    "element-re-enters-init": "o = cls.__new__(cls); "
                              "o.__init__([Float(512.64, lambda: o.__init__(*GAS)), 562.05], *LIQUID[1:])",
    "subclass-list-re-enters-base-init": """
class Reenters(cls):
    def __init__(self):
        super().__init__([Float(512.64, lambda: cls.__init__(self, *GAS)), 562.05], *LIQUID[1:])
o = Reenters()""",
    "later-list-re-enters-init": "o = cls.__new__(cls); "
                                 "o.__init__(*LIQUID[:5], [337.69, Float(353.24, lambda: o.__init__(*GAS))])",
    "second-thread-inits": """
import threading
def in_thread():
    worker = threading.Thread(target=o.__init__, args=GAS)
    worker.start()
    worker.join()
o = cls.__new__(cls)
o.__init__([Float(512.64, in_thread), 562.05], *LIQUID[1:])""",
}

# Where a number is converted: (row name, call taking the number, kind of number).
CONVERTED = [
    ("T", "lambda v: o.conductivity(v, 1e3, [0.5, 0.5], 2)", "Float"),
    ("x-element", "lambda v: o.conductivity(300.0, 1e3, [0.5, v], 2)", "Float"),
    ("set_Cv-element", "lambda v: o.set_Cv([v, 30.0])", "Float"),
    ("init-element", "lambda v: cls([190.56, v], *GAS[1:])", "Float"),
    ("rho-__index__", "lambda v: o.conductivity(300.0, v, [0.5, 0.5], 2)", "Index"),
    ("key-__index__", "lambda v: o.conductivity(300.0, 1e3, [0.5, 0.5], v)", "Index"),
    ("key-__int__", "lambda v: o.conductivity(300.0, 1e3, [0.5, 0.5], v)", "Int"),
]
RAISED = {"KeyboardInterrupt": "KeyboardInterrupt()", "SystemExit": "SystemExit(3)",
          "MemoryError": "MemoryError()", "RuntimeError": "RuntimeError('sensor offline')"}

# Complex values, refused as a Python complex is (numpy's own conversion warned and dropped the
# imaginary part).
COMPLEX = {
    "python-complex-T": "o.conductivity(300 + 0j, 1e3, [0.5, 0.5], 2)",
    "complex128-T": "o.conductivity(np.complex128(300 + 50j), 1e3, [0.5, 0.5], 2)",
    "complex64-rho": "o.conductivity(300.0, np.complex64(1e3), [0.5, 0.5], 2)",
    "0-d-complex-array-T": "o.conductivity(np.array(300 + 50j), 1e3, [0.5, 0.5], 2)",
    "complex-array-x": "o.conductivity(300.0, 1e3, np.array([0.5 + 1j, 0.5 + 2j]), 2)",
    "complex-column-x": "o.conductivity(300.0, 1e3, np.array([[0.5 + 0j], [0.5 + 0j]]), 2)",
    "complex-element-x": "o.conductivity(300.0, 1e3, [0.5, np.clongdouble(0.5)], 2)",
    "complex128-key": "o.conductivity(300.0, 1e3, [0.5, 0.5], np.complex128(2 + 9j))",
    "complex64-key": "o.conductivity(300.0, 1e3, [0.5, 0.5], np.complex64(2))",
}

# Conversions that raise, recurse, re-enter __init__ or meet complex values and text; reloading.
CONVERSION_ROWS = [
    *[pytest.param(setup, "unchanged_by_overtaking(o)", "returned True", id=f"overtaken-init-{name}")
      for name, setup in OVERTAKEN.items()],
    # Overtaken again and again with long lists: the discarded conversions are freed.
    pytest.param("""
def resident():
    return int(open('/proc/self/statm').read().split()[1]) * 4096
long = [[v] * 5000 for v in (512.64, 1.18e-4, 0.224, 0.565, 0.032042, 337.69)]
for round in range(2):
    start = resident()
    for _ in range(200):
        o = cls.__new__(cls)
        o.__init__([Float(512.64, lambda: o.__init__(*long))] + long[0][1:], *long[1:])
    del o""", "resident() - start < 16 * 2 ** 20", "returned True", id="overtaken-init-leaks-nothing",
                 marks=pytest.mark.skipif(SANITIZED,
                                          reason="the sanitizer's quarantine holds freed memory on purpose")),
    # An exception of the object's own conversion comes out as it was raised, the method
    # asked once (pybind11 cleared it and asked again: the interrupt was lost).
    *[pytest.param(f"o = cls(*GAS); error = {error}", f"propagated({call}, {kind}(2, raise_once(error)), error)",
                   f"returned '{name} itself, 1 call'", id=f"raised-once-{name}-{row}")
      for row, call, kind in CONVERTED for name, error in RAISED.items()],
    # Raised every time: still that exception (it was "incompatible function arguments").
    *[pytest.param(f"o = cls(*GAS); error = {error}", f"propagated({call}, {kind}(2, raise_always(error)), error)",
                   f"returned '{name} itself, 1 call'", id=f"raised-always-{name}-{row}")
      for row, call, kind in CONVERTED for name, error in [("KeyboardInterrupt", "KeyboardInterrupt()")]],
    # Recursion through a conversion: RecursionError at the interpreter's limit, each __float__
    # asked once (the retry doubled the calls at every level: no end in sight).
    pytest.param("""
made = []
def recurse():
    number = Float(0.5, recurse)
    made.append(number)
    cls(*GAS).conductivity(300.0, 1e3, [number, 0.5], 2)""",
                 "(outcome(recurse)[0], max(number.calls for number in made), len(made) < 5000)",
                 "returned ('RecursionError', 1, True)", id="recursion-through-__float__"),
    # Warnings made errors: a __float__ or __index__ answering with a subclass raises what
    # float() and operator.index() raise there, not the conversion TypeError.
    *[pytest.param(f"""
import operator, warnings
warnings.simplefilter("error")
class FloatSub(float):
    pass
class IntSub(int):
    pass
o = cls(*GAS)
number = {number}""", f"outcome(lambda: {call}) == outcome(lambda: {builtin}(number)) "
                       f"and outcome(lambda: {call})[0] == 'DeprecationWarning'",
                   "returned True", id=f"warning-as-error-{name}")
      for name, number, call, builtin in [
          ("float-subclass-T", "Float(FloatSub(300.0))", "o.conductivity(number, 1e3, [0.5, 0.5], 2)", "float"),
          ("float-subclass-element", "Float(FloatSub(0.5))", "o.set_Cv([number, 30.0])", "float"),
          ("int-subclass-key", "Index(IntSub(2))", "o.conductivity(300.0, 1e3, [0.5, 0.5], number)",
           "operator.index")]],
    # The errors by which float() and int() say "no number of this kind" still refuse the
    # argument, the method asked once.
    *[pytest.param("o = cls(*GAS)", f"o.conductivity(Float(1.0, raise_once({error})), 1e3, [0.5, 0.5], 2)",
                   CALL_REFUSED, id=f"{error.split('(')[0]}-of-__float__-refuses")
      for error in ["TypeError('no')", "ValueError('no')", "OverflowError('no')"]],
    *[pytest.param("import numpy as np; from fractions import Fraction; from decimal import Decimal; o = cls(*GAS)",
                   call, CALL_REFUSED, id=f"no-number-{name}")
      for name, call in [
          ("float32-inf-key", "o.conductivity(300.0, 1e3, [0.5, 0.5], np.float32('inf'))"),
          ("float32-nan-key", "o.conductivity(300.0, 1e3, [0.5, 0.5], np.float32('nan'))"),
          ("Decimal-NaN-key", "o.conductivity(300.0, 1e3, [0.5, 0.5], Decimal('NaN'))"),
          ("Fraction-beyond-doubles-T", "o.conductivity(Fraction(10 ** 400, 3), 1e3, [0.5, 0.5], 2)"),
          ("0-d-str-array-T", "o.conductivity(np.array('3x'), 1e3, [0.5, 0.5], 2)"),
      ]],
    *[pytest.param("import numpy as np; o = cls(*GAS)", call,
                   CALL_REFUSED, id=f"complex-refused-{name}") for name, call in COMPLEX.items()],
    pytest.param("import numpy as np; o = cls(*GAS)",
                 "o.set_Cv(np.array([30.0 + 0j, 31.0 + 0j]))", INCOMPATIBLE.format("set_Cv", "function"),
                 id="complex-refused-set_Cv-array"),
    # The empty string and empty bytes are text, not empty lists.
    pytest.param("pass", "cls('', '', '', '', '', '')", INCOMPATIBLE.format("__init__", "constructor"),
                 id="empty-str-as-lists"),
    pytest.param("o = cls(*GAS)", "o.conductivity(300.0, 1e3, '', 2)", CALL_REFUSED, id="empty-str-as-x"),
    pytest.param("o = cls(*GAS)", "o.set_Cv(b'')", INCOMPATIBLE.format("set_Cv", "function"), id="empty-bytes-as-Cv"),
    # pybind11's dispatcher writes each argument of a refused call with repr(); an exception of
    # that repr(), a KeyboardInterrupt too, is written as "<repr raised Error>" and dropped.
    *[pytest.param("o = cls(*GAS); loud = ReprInterrupts()", f"invoked_with(o, lambda: {call})",
                   f"returned 'Invoked with: {written}'", id=f"repr-interrupt-dropped-{name}")
      for name, call, written in [
          ("argument", "o.set_Cv(loud)", "o, <repr raised Error>"),
          ("list-element", "o.conductivity(300.0, 1e3, [0.5, loud], 2)", "o, 300.0, 1000.0, <repr raised Error>, 2"),
          ("keyword", "o.set_Cv([1.0, 2.0], extra=loud)", "o, [1.0, 2.0]; kwargs: extra=<repr raised Error>"),
          ("constructor", "cls(*GAS[:5], loud)", "[190.56, 304.12], [9.86e-05, 9.407e-05], [0.286, 0.274], "
                                                 "[0.011, 0.225], [0.016043, 0.04401], <repr raised Error>"),
      ]],
    # The refusal to pickle, called through the class with no instance, names the class.
    pytest.param("pass", "cls.__reduce__(None)",
                 "TypeError: descriptor '__reduce__' for 'Conductivity.cpp_Conductivity' objects "
                 "doesn't apply to a 'NoneType' object", id="reduce-through-the-class-with-None"),
    # Reloading and importing again give the same class back, even after a caller deleted it.
    *[pytest.param(f"import importlib, sys\n{steps}",
                   "sys.modules['Conductivity'].cpp_Conductivity is cls and "
                   "gas_value(sys.modules['Conductivity'].cpp_Conductivity(*GAS)) == gas_value(cls(*GAS))",
                   "returned True", id=f"import-again-{name}")
      for name, steps in [
          ("reload", "importlib.reload(Conductivity)"),
          ("after-del-sys.modules", "del sys.modules['Conductivity']; import Conductivity"),
          ("after-deleting-the-class", "del Conductivity.cpp_Conductivity; del sys.modules['Conductivity']\n"
                                       "import Conductivity"),
          ("twice-then-reload", "del sys.modules['Conductivity']; import Conductivity; "
                                "del sys.modules['Conductivity']; import Conductivity; importlib.reload(Conductivity)"),
      ]],
]

ROWS = (
    [pytest.param(setup, f"o.{member}({args})", NOT_INITIALISED, id=f"{kind}-{row}")
     for kind, setup in EMPTY.items() for row, member, args in MEMBERS]
    + [pytest.param(setup, call, f"TypeError: cannot pickle '{name}' object", id=f"{kind}-{call}")
       for kind, (setup, name) in PICKLED.items() for call in PICKLING]
    + [
        # Conversion errors keep their precedence over the missing object.
        pytest.param("o = cls.__new__(cls)", "o.conductivity(300.0, 1000.0, 'x', 1)",
                     "TypeError: conductivity(): incompatible function arguments. "
                     "The following argument types are supported:", id="bare-new-bad-argument"),
        # None for self, through the class: pybind11 took it as a null object.
        *[pytest.param("pass", f"cls.{member}(None, {args})",
                       f"TypeError: {member}(): incompatible function arguments. "
                       "The following argument types are supported:", id=f"None-as-self-{row}")
          for row, member, args in MEMBERS],
        # What still works: __init__ on a bare instance, and a subclass that rebuilds itself.
        pytest.param("o = cls.__new__(cls); o.__init__(*LIQUID)",
                     "o.conductivity(300.0, 1.0, [0.5, 0.5], 1)"
                     " == cls(*LIQUID).conductivity(300.0, 1.0, [0.5, 0.5], 1)",
                     "returned True", id="bare-new-then-init"),
        *[pytest.param("o = Rebuildable(*LIQUID)",
                       f"pickle.loads(pickle.dumps(o, {p})).conductivity(300.0, 1.0, [0.5, 0.5], 1)"
                       " == o.conductivity(300.0, 1.0, [0.5, 0.5], 1)",
                       "returned True", id=f"subclass-with-own-reduce-protocol-{p}") for p in range(6)],
        # Lengths that cannot be trusted. A length asked for twice would meet the second answer.
        pytest.param("o = cls(*LIQUID)",
                     "o.conductivity(300.0, 1.0, Length(2, RuntimeError('asked twice')), 1)"
                     " == o.conductivity(300.0, 1.0, [0.5, 0.5], 1)", "returned True", id="length-fails-second-time"),
        pytest.param("o = cls(*LIQUID)", "o.set_Cv(Length(RuntimeError('no length')))",
                     "RuntimeError: no length", id="length-fails"),
        pytest.param("o = cls(*LIQUID)", "o.conductivity(300.0, 1.0, Length(2 ** 63), 1)",
                     "OverflowError: cannot fit 'int' into an index-sized integer", id="length-beyond-ssize_t"),
        *[pytest.param("o = cls(*LIQUID)", call, TOO_LONG, id=f"length-{name}")
          for name, call in [("2**60-x", "o.conductivity(300.0, 1.0, Length(2 ** 60), 1)"),
                             ("2**62-set_Cv", "o.set_Cv(Length(2 ** 62))"),
                             ("range-2**61-set_dCvdT", "o.set_dCvdT(range(2 ** 61))"),
                             ("2**61-init", "cls(Length(2 ** 61), *LIQUID[1:])")]],
        # Larger than any address space, but within what a vector may be asked to hold: the
        # allocation itself fails. AddressSanitizer's operator new reports such a request as a
        # fatal error instead of throwing, so the row runs in the release build only.
        pytest.param("o = cls(*LIQUID)", "o.conductivity(300.0, 1.0, Length(2 ** 59), 1)", TOO_LONG,
                     id="length-2**59-allocation-fails",
                     marks=pytest.mark.skipif(SANITIZED, reason="ASan's operator new aborts on a failed allocation")),
        *CONVERSION_ROWS,
    ]
)


def run_child(source):
    return subprocess.run([sys.executable, "-c", source], capture_output=True, text=True, timeout=120)


@pytest.mark.parametrize("setup, call, expected", ROWS)
def test_misuse_ends_in_an_exception_not_a_crash(setup, call, expected):
    child = run_child(PRELUDE + RUN_ROW.format(setup=setup, call=call))
    assert child.returncode == 0, f"child ended with {child.returncode}:\n{child.stderr}"
    assert child.stdout.splitlines()[0] == expected, child.stdout + child.stderr


def test_children_run_the_module_under_test():
    child = run_child("import Conductivity; print(Conductivity.__file__)\n"
                      "print(any('libasan' in line for line in open('/proc/self/maps')))")
    assert child.returncode == 0, child.stderr
    assert child.stdout.split() == [Conductivity.__file__, str(SANITIZED)]
