"""Misuse from ordinary Python never takes the interpreter down: members on an instance that
holds no object, pickling and copying at every protocol, sequences whose length cannot be
trusted. Each row runs in a child interpreter, so that a crash fails its row and not the run;
the child must end normally and print the exception it caught (the first line of it)."""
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
                     "o.conductivity(300.0, 1.0, [0.5, 0.5], 1) == cls(*LIQUID).conductivity(300.0, 1.0, [0.5, 0.5], 1)",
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
