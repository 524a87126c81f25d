"""Mixture.conductivity as its class holds it (conductivity_tools._kernels.OneStateMethod): the plain call
(T, x, p=...) or (T, x, rho=...) answered in C where the compiled one-state call has nothing to say, every other
call the def's with the arguments as given. The same bits, warnings (text, category, and the caller's file and
line) and errors as the def; the method's face (signature, docstring, names) the def's; bound and unbound calls,
subclasses, copies, pickles and threads as for a method of Python. Misuse of the type itself runs in child
interpreters: tests/kernels_misuse_rows.py."""
import copy
import inspect
import pickle
import pydoc
import sys
import threading
import types
import warnings

import pytest

from conductivity_tools import Mixture
from conductivity_tools.components import natural_gas
from helpers import run_in_threads

DEF = Mixture.conductivity.__wrapped__  # the Python method, every check of a state its own


def python_path(mixture):
    """A copy of the record whose compiled one-state call is off: the def's steps one by one."""
    twin = copy.copy(mixture)
    twin._one_state_conductivity = twin._one_state_at_density = None
    return twin


def plain_call(mixture, T, x, state):
    """The call as a user writes it: one keyword, p or rho."""
    (keyword, value), = state.items()
    if keyword == "p":
        return mixture.conductivity(T, x, p=value)
    return mixture.conductivity(T, x, rho=value)


def outcome(call):
    """(value as hex, or the error's type and text; every warning as (category, text, file, line); whether the
    def ran)."""
    ran = []
    own = DEF.__code__

    def profile(frame, event, _):
        if event == "call" and frame.f_code is own:
            ran.append(frame)

    with warnings.catch_warnings(record=True) as given:
        warnings.simplefilter("always")
        before = sys.getprofile()
        sys.setprofile(profile)
        try:
            result = call()
            result = result.hex() if type(result) is float else result
        except Exception as error:  # every error of the def, compared as it is
            result = (type(error), str(error))
        finally:
            sys.setprofile(before)
    return result, [(w.category, str(w.message), w.filename, w.lineno) for w in given], bool(ran)


MIXTURES = {n: Mixture.from_names(natural_gas(n)[0]) for n in (1, 2, 5)}
STATES = [  # (K, the keyword and its value): above and below the highest Tc (ethane's 305 K, n-butane's 425 K),
    # dilute, and states that owe a word (past the pressure Peng-Robinson is for, two-phase, cold liquid-like)
    (400.0, {"p": 3e6}), (300.0, {"p": 5e6}), (250.0, {"p": 1e5}), (1000.0, {"p": 1e6}), (400.0, {"p": 2e8}),
    (120.0, {"p": 1e5}), (300, {"p": 5000000}), (400.0, {"rho": 1000.0}), (300.0, {"rho": 1e-4}),
    (200.0, {"rho": 15000.0}), (300.0, {"rho": 0})]


@pytest.mark.parametrize("n", sorted(MIXTURES))
def test_the_plain_call_is_the_def_bit_for_bit_with_its_warnings_at_the_callers_line(n):
    mixture, x = MIXTURES[n], natural_gas(n)[1]
    twin, answered = python_path(mixture), 0
    for T, state in STATES:
        fast, reference = (outcome(lambda: plain_call(m, T, x, state)) for m in (mixture, twin))
        assert fast[:2] == reference[:2] and reference[2], (T, state)
        assert all(filename == __file__ for _, _, filename, _ in fast[1]), fast[1]
        silent = type(fast[0]) is str and not fast[1]
        assert fast[2] is not silent, (T, state)  # the def runs exactly where the state has something to say
        answered += silent
    assert 4 <= answered < len(STATES)


STATE = (400.0, [0.5405405405405405, 0.45945945945945943])
CALLS = [  # (id, a call of the method f of a two-component record at T, x (STATE)), each the def's to take
    ("phase given", lambda f, T, x: f(T, x, p=3e6, phase="gas")),
    ("accept_poor given", lambda f, T, x: f(T, x, p=3e6, accept_poor=False)),
    ("two keywords", lambda f, T, x: f(T, x, p=3e6, rho=1000.0)),
    ("positional p", lambda f, T, x: f(T, x, 3e6)),
    ("neither p nor rho", lambda f, T, x: f(T, x)),
    ("p None", lambda f, T, x: f(T, x, p=None)),
    ("no arguments", lambda f, T, x: f()),
    ("an unknown keyword", lambda f, T, x: f(T, x, P=3e6)),
    ("x by name", lambda f, T, x: f(T, {"methane": x[0], "ethane": x[1]}, p=3e6)),
    ("x too short", lambda f, T, x: f(T, x[:1], p=3e6)),
    ("T as text", lambda f, T, x: f("400", x, p=3e6)),
    ("T a truth value", lambda f, T, x: f(True, x, p=3e6)),
    ("T a float subclass", lambda f, T, x: f(type("F", (float,), {})(T), x, p=3e6)),
    ("fractions not summing to 1", lambda f, T, x: f(T, [0.5, 0.6], p=3e6)),
    ("a negative pressure", lambda f, T, x: f(T, x, p=-3e6)),
    ("a density of an int too large for a float", lambda f, T, x: f(T, x, rho=10**400)),
    ("p keyword of a str subclass", lambda f, T, x: f(T, x, **{type("S", (str,), {})("p"): 3e6})),
]
SELVES = {"a Mixture": lambda: MIXTURES[2], "not a Mixture": object, "an int": lambda: 5}


@pytest.mark.parametrize("call", [row[1] for row in CALLS], ids=[row[0] for row in CALLS])
@pytest.mark.parametrize("self", SELVES.values(), ids=SELVES.keys())
def test_every_other_call_is_the_defs(call, self):
    """The same value or error (type and text) and warnings as the def bound to the same object."""
    instance = self()
    assert outcome(lambda: call(Mixture.conductivity.__get__(instance), *STATE))[:2] == \
        outcome(lambda: call(types.MethodType(DEF, instance), *STATE))[:2]


@pytest.mark.parametrize("call", [
    lambda m, T, x: Mixture.conductivity(m, T, x, p=3e6),  # unbound
    lambda m, T, x: Mixture.conductivity.__get__(m, Mixture)(T, x, p=3e6),
    lambda m, T, x: m.conductivity(T, tuple(x), p=3e6),
    lambda m, T, x: m.conductivity(T, x, **{"p": 3e6}),
    lambda m, T, x: copy.deepcopy(m).conductivity(T, x, p=3e6),
    lambda m, T, x: pickle.loads(pickle.dumps(m)).conductivity(T, x, p=3e6),
    lambda m, T, x: pickle.loads(pickle.dumps(m.conductivity))(T, x, p=3e6),
], ids=["unbound", "bound by __get__", "x a tuple", "keyword unpacked", "deep copy", "pickled", "pickled method"])
def test_other_spellings_of_the_plain_call_answer_in_c(call):
    mixture = MIXTURES[2]
    fast = outcome(lambda: call(mixture, *STATE))
    assert fast == (outcome(lambda: DEF(mixture, *STATE, p=3e6))[0], [], False)


def test_a_subclass_overriding_conductivity_reaches_it_through_super():
    class Doubled(Mixture):
        def conductivity(self, T, x, **state):
            return 2.0 * super().conductivity(T, x, **state)

    doubled = Doubled.from_names(natural_gas(2)[0])
    assert doubled.conductivity(*STATE, p=3e6) == 2.0 * MIXTURES[2].conductivity(*STATE, p=3e6)


def test_an_instance_attribute_read_through_the_class_goes_the_python_way():
    class Counted(Mixture):
        def __getattr__(self, name):  # makes every attribute read the class's own code
            raise AttributeError(name)

    counted = Counted.from_names(natural_gas(2)[0])
    result = outcome(lambda: counted.conductivity(*STATE, p=3e6))
    assert result == (outcome(lambda: DEF(MIXTURES[2], *STATE, p=3e6))[0], [], True)


def test_the_face_is_the_defs():
    method, mixture = Mixture.conductivity, MIXTURES[2]
    assert method is vars(Mixture)["conductivity"] and "conductivity" not in vars(mixture)
    assert inspect.signature(method) == inspect.signature(DEF)
    assert inspect.signature(mixture.conductivity) == inspect.signature(types.MethodType(DEF, mixture))
    for name in ("__doc__", "__name__", "__qualname__", "__module__", "__annotations__", "__kwdefaults__",
                 "__defaults__"):
        assert getattr(method, name) == getattr(DEF, name), name
    assert method.__qualname__ == "Mixture.conductivity" and method.__doc__.startswith("Thermal conductivity")
    bound = mixture.conductivity
    assert inspect.ismethod(bound) and bound.__self__ is mixture and bound.__func__ is method
    assert bound == mixture.conductivity and hash(bound) == hash(mixture.conductivity)
    for shown in (pydoc.render_doc(shown, renderer=pydoc.plaintext) for shown in (method, bound, Mixture)):
        assert "conductivity(" in shown and "Thermal conductivity of the mixture at one state." in shown
    assert copy.copy(method) is method and copy.deepcopy(method) is method
    assert all(pickle.loads(pickle.dumps(method, protocol)) is method for protocol in range(pickle.HIGHEST_PROTOCOL + 1))


def test_threads_share_a_record_each_with_its_own_answers():
    """The one-state call's scratch (fractions, answer, and the answer of a state with something to say, held
    for the def's call of it) is shared by the record's calls; the interpreter lock held through each call
    keeps every thread's answers its own, with threads switching as often as they can."""
    mixture, x = MIXTURES[5], natural_gas(5)[1]
    states = [(400.0 + k, 3e6 if k % 2 else 2e8) for k in range(8)]  # silent, and past Peng-Robinson's range
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        expected = {state: DEF(python_path(mixture), state[0], x, p=state[1]) for state in states}
        found, barrier = {}, threading.Barrier(len(states))

        def run(state):
            barrier.wait()
            found[state] = {mixture.conductivity(state[0], x, p=state[1]) for _ in range(300)}

        run_in_threads(run, [(state,) for state in states], 1e-6)
    assert found == {state: {value} for state, value in expected.items()}
