"""The misuse table of conductivity_tools._kernels, shared by tests/test_kernels_misuse.py (each
row in a child interpreter) and tests/memcheck_workload.py (every row under valgrind, which
sees the uninitialised reads that the sanitizers cannot). A row is (name, setup, call,
expected): the setup's statements after PRELUDE, then the call, must end in the exception
whose first line is `expected` ("Type: message"), or return: "returned <repr>". Plain Python,
so that the workload needs nothing beyond the package."""
import sys


def case(setup, call, expected, name):
    return name, setup, call, expected


# What every child has before its row: the classes, initialised objects of each (those of a
# mixture as the package makes them), ways to reach an instance that holds no object, and
# objects made and freed first, so that freed memory is about to be reused.
PRELUDE = """
import array, copy, pickle
from conductivity_tools import _kernels as K
from conductivity_tools.limits import COMPILED as LIMITS
METHANE_ETHANE = [[190.564, 305.32], [9.86e-5, 1.455e-4], [0.286, 0.279], [0.011, 0.099],
                  [0.016043, 0.03007], [111.66, 184.55]]
COEFFICIENTS = [[4.568, -8.975e-3, 3.631e-5, -3.407e-8, 1.091e-11],
                [4.178, -4.427e-3, 5.66e-5, -6.651e-8, 2.487e-11]]
RANGES = [[50.0, 50.0], [1000.0, 1000.0]]

def made(cls):
    if cls is K.PolingCp:
        return K.PolingCp(COEFFICIENTS, *RANGES)
    from conductivity_tools import Mixture
    mixture = Mixture.from_names(["methane", "ethane"])
    return {K.PengRobinson: mixture._solvers["peng-robinson"][0], K.OneState: mixture._one_state}[cls]

def one_state_arguments(cp):
    return (*METHANE_ETHANE, None, cp, *RANGES, [False, False], LIMITS)

# __init__ arguments that every class refuses after converting them (its own ValueError).
REFUSED_INIT = {
    K.PolingCp: lambda: ([[1.0, 2.0, 3.0, 4.0]], [0.0], [1.0]),
    K.PengRobinson: lambda: (*METHANE_ETHANE[:3], [0.011]),
    K.OneState: lambda: (*METHANE_ETHANE[:5], [111.66], None, made(K.PolingCp), *RANGES, [False, False],
                             LIMITS),
}

def after_failed_init(cls):
    o = cls.__new__(cls)
    try:
        o.__init__(*REFUSED_INIT[cls]())
    except ValueError:
        pass
    return o

kept = []

def kept_by_subclass(cls):
    class SkipsBaseInit(cls):
        def __init__(self):
            kept.append(self)
    try:
        SkipsBaseInit()
    except TypeError:
        pass
    return kept.pop()

class Float:
    # A number through __float__ that runs `effect` first.
    def __init__(self, value, effect):
        self.value, self.effect = value, effect

    def __float__(self):
        self.effect()
        return self.value

def same_one_state(o):
    fresh = K.OneState(*one_state_arguments(made(K.PolingCp)))
    return o.conductivity(300.0, 1e5, [0.5, 0.5], 2) == fresh.conductivity(300.0, 1e5, [0.5, 0.5], 2)

def states(n):
    return array.array("d", [300.0] * n)

def conductivities(cv):
    return K.conductivities(*METHANE_ETHANE, states(3), states(3), array.array("d", [0.5, 0.5]), 2, cv)

for _ in range(50):
    churn = [made(K.PolingCp), K.PengRobinson(*METHANE_ETHANE[:4]),
             K.OneState(*one_state_arguments(made(K.PolingCp)))]
    churn[0].cv(300.0), churn[1].density(300.0, 1e5, [0.5, 0.5], 2)
del churn
"""

CLASSES = {"PolingCp": "K.PolingCp", "PengRobinson": "K.PengRobinson", "OneState": "K.OneState"}

# Instances that hold no object, as a caller reaches them.
EMPTY = {
    "bare-new": "o = {cls}.__new__({cls})",
    "init-refused": "o = after_failed_init({cls})",
    "subclass-skipped-base-init": "o = kept_by_subclass({cls})",
}

# Every member of each class, and every call that takes one of its objects, with well-formed
# arguments: (row name, call of o).
USES = {
    "PolingCp": [
        ("len", "len(o)"),
        ("cp", "o.cp(300.0)"),
        ("cv", "o.cv(300.0)"),
        ("outside", "o.outside(300.0, 400.0)"),
        ("first_below", "o.first_below(states(2), 1.0)"),
        ("T_min", "o.T_min"),
        ("T_max", "o.T_max"),
        ("coefficients", "o.coefficients"),
        ("as-cv-of-conductivities", "conductivities(o)"),
        ("as-cp-of-OneState", "K.OneState(*one_state_arguments(o))"),
    ],
    "PengRobinson": [
        ("len", "len(o)"),
        ("density", "o.density(300.0, 1e5, [0.5, 0.5], 2)"),
        ("densities", "o.densities(states(3), states(3), array.array('d', [0.5, 0.5]), 2)"),
    ],
    "OneState": [
        ("conductivity", "o.conductivity(300.0, 1e5, [0.5, 0.5], 2)"),
        ("conductivity_at_density", "o.conductivity_at_density(300.0, 40.0, [0.5, 0.5], 2)"),
    ],
}

# Protocols 0 and 1 go through copyreg, 2 and later through object.__reduce_ex__ itself.
PICKLING = ([f"pickle.dumps(o, {p})" for p in (0, 1, 2, 5)]
            + ["o.__reduce__()", "o.__reduce_ex__(0)", "copy.copy(o)", "copy.deepcopy(o)"])
NOT_PICKLED = "TypeError: cannot pickle 'conductivity_tools._kernels.{}' object"
# A PolingCp is rebuilt from its coefficients and ranges: the copy answers as the original.
REBUILT = "(lambda c: (type(c), c.coefficients, c.T_min, c.T_max, c.cp(300.0)))"
POLING_COPIES = {
    **{f"pickle.dumps(o, {p})": f"pickle.loads(pickle.dumps(o, {p}))" for p in (0, 1, 2, 5)},
    "o.__reduce__()": "(lambda f, a: f(*a))(*o.__reduce__())",
    "o.__reduce_ex__(0)": "(lambda f, a: f(*a))(*o.__reduce_ex__(0))",
    "copy.copy(o)": "copy.copy(o)",
    "copy.deepcopy(o)": "copy.deepcopy(o)",
}
REFUSED_CALL = "TypeError: {}(): incompatible function arguments. The following argument types are supported:"
# A subclass of PolingCp pickles and copies as itself, attributes included, without its own __init__ (which
# takes other arguments); one with __slots__ is refused, as its slots would be lost.
# The classes live in a module of their own, found by pickle wherever the row's code runs.
SUBCLASSES = """
import sys, types

class Scaled(K.PolingCp):
    def __init__(self, scale):
        super().__init__(COEFFICIENTS, *RANGES)
        self.scale = scale

class Slotted(K.PolingCp):
    __slots__ = ("scale",)

sys.modules["subclasses"] = types.ModuleType("subclasses")
for cls in (Scaled, Slotted):
    cls.__module__ = "subclasses"
    setattr(sys.modules["subclasses"], cls.__name__, cls)
o = Scaled(3.0)
"""
SUBCLASS_REBUILT = "(lambda c: (type(c), c.scale, c.coefficients, c.T_min, c.T_max, c.cp(300.0)))"
SLOTS_REFUSED = ("TypeError: cannot pickle 'Slotted' object: a subclass of PolingCp with __slots__ (its slots would "
                 "not be kept)")
SETSTATE_REFUSED = ("TypeError: PolingCp.__setstate__ takes (coefficients, T_min, T_max, attributes), the state of "
                    "__reduce__: attributes a dict for an instance with a __dict__, else None.")

# A second __init__ that completes while the first still converts its arguments: (class, the
# first __init__, what holds once it returns).
OVERTAKEN = [
    ("PolingCp", "o.__init__([[Float(1.0, lambda: o.__init__(COEFFICIENTS, *RANGES)), 0, 0, 0, 0]], [0.0], [1.0])",
     "len(o) == 2"),
    ("PengRobinson", "o.__init__([Float(190.0, lambda: o.__init__(*METHANE_ETHANE[:4]))], [1e-4], [0.28], [0.01])",
     "len(o) == 2"),
    ("OneState", "arguments = list(one_state_arguments(made(K.PolingCp)))\n"
                 "o.__init__([Float(190.564, lambda: o.__init__(*arguments)), 305.32], *arguments[1:])",
     "same_one_state(o)"),
]


# Mixture.conductivity's type, OneStateMethod: made without a function or with a wrong one; bound
# and called with odd arguments and odd instances (one whose one-state call holds no object, one
# of a subclass, the wrong member); the plain call answered in C for an instance that is no
# Mixture, and for a state with something to say (the answer held for the def's call); its
# function taken from the class during a call; a cycle through its function collected.
METHOD_SETUP = """
import functools, gc, types, weakref
from conductivity_tools import Mixture
M = Mixture.conductivity

def bound_to(method):
    return types.SimpleNamespace(_one_state_conductivity=method)

class Holder:
    m = K.OneStateMethod(lambda self, *args, **kwargs: (delattr(Holder, "m"), gc.collect(), 7)[2])

def cycle():
    def function(*args, **kwargs):
        return method
    method = K.OneStateMethod(function)
    return weakref.ref(method)
"""
MISSING_FUNCTION = "TypeError: OneStateMethod() missing required argument 'function' (pos 1)"
DEF_NAME = "Mixture.conductivity" if sys.version_info >= (3, 10) else "conductivity"  # how the def names itself
METHOD_ROWS = [  # (row name, call, expected)
    ("no-function", "K.OneStateMethod()", MISSING_FUNCTION),
    ("bare-new", "K.OneStateMethod.__new__(K.OneStateMethod)", MISSING_FUNCTION),
    ("not-callable", "K.OneStateMethod(5)",
     "TypeError: OneStateMethod wraps a callable, the method's Python function; got int."),
    ("two-functions", "K.OneStateMethod(len, len)", "TypeError: OneStateMethod() takes at most 1 argument (2 given)"),
    ("init-again", "(lambda d: (d.__init__(print), d.__wrapped__ is len))(K.OneStateMethod(len))",
     "returned (None, True)"),
    ("get-no-arguments", "M.__get__()", "TypeError:  expected at least 1 argument, got 0"),
    ("get-None-None", "M.__get__(None, None)", "TypeError: __get__(None, None) is invalid"),
    ("bound-to-an-int", "M.__get__(5)(300.0, [0.5, 0.5], p=1e5)",
     "AttributeError: 'int' object has no attribute '_one_state_conductivity'"),
    ("no-arguments", "M()", f"TypeError: {DEF_NAME}() missing 3 required positional arguments: 'self', 'T', and 'x'"),
    ("bound-no-arguments", "made(K.OneState) and Mixture.from_names(['methane', 'ethane']).conductivity()",
     f"TypeError: {DEF_NAME}() missing 2 required positional arguments: 'T' and 'x'"),
    ("self-None", "M(None, 300.0, [0.5, 0.5], p=1e5)",
     "AttributeError: 'NoneType' object has no attribute '_one_state_conductivity'"),
    ("one-state-bare-new", "M(bound_to(K.OneState.__new__(K.OneState).conductivity), 300.0, [0.5, 0.5], p=1e5)",
     "TypeError: OneState object is not initialised: call __init__ first."),
    ("one-state-subclass-skipped-base-init",
     "M(bound_to(kept_by_subclass(K.OneState).conductivity), 300.0, [0.5, 0.5], p=1e5)",
     "TypeError: OneState object is not initialised: call __init__ first."),
    ("one-state-other-member", "M(bound_to(made(K.OneState).conductivity_at_density), 300.0, [0.5, 0.5], p=40.0) "
     "== made(K.OneState).conductivity_at_density(300.0, 40.0, [0.5, 0.5], 2)", "returned True"),
    ("plain-call-of-no-Mixture", "M(bound_to(made(K.OneState).conductivity), 300.0, [0.5, 0.5], p=1e5) "
     "== made(K.OneState).conductivity(300.0, 1e5, [0.5, 0.5], 2)", "returned True"),
    ("plain-call-held-for-the-def", "(lambda m: m.conductivity(400.0, [0.5, 0.5], p=2e8) "
     "== M.__wrapped__(m, 400.0, [0.5, 0.5], p=2e8))(Mixture.from_names(['methane', 'ethane']))", "returned True"),
    ("function-without-a-name", "K.OneStateMethod(functools.partial(print)).__name__",
     "AttributeError: 'functools.partial' object has no attribute '__name__'"),
    ("pickled-not-as-its-function", "pickle.dumps(K.OneStateMethod(len))",
     "PicklingError: Can't pickle <conductivity_tools._kernels.OneStateMethod of <built-in function len>>: "
     "it's not the same object as builtins.len"),
    ("taken-from-the-class-during-a-call", "Holder().m(300.0, [0.5, 0.5], p=1e5)", "returned 7"),
    ("taken-from-the-class-during-a-method-call", "Holder().m()", "returned 7"),
    ("cycle-collected", "(lambda gone: (gc.collect(), gone() is None)[1])(cycle())", "returned True"),
]

def not_initialised(name):
    return f"TypeError: {name} object is not initialised: call __init__ first."


def bare(name):
    return f"{CLASSES[name]}.__new__({CLASSES[name]})"


ROWS = (
    # Every use of an instance that holds no object: the class's TypeError, as the module's
    # class gives it (the other ways to an empty instance reach the same state as a bare one:
    # the first use stands for all).
    [case(way.format(cls=CLASSES[name]), call, not_initialised(name), name=f"{name}-{kind}-{use}")
     for name in CLASSES for kind, way in EMPTY.items()
     for use, call in (USES[name] if kind == "bare-new" else USES[name][:1])]
    # Pickling and copying: refused with Python's own text, for an initialised object (a
    # mixture's own) and an empty one alike ...
    + [case(f"o = {setup}", call, NOT_PICKLED.format(name), name=f"{name}-{kind}-{call}")
       for name in ["PengRobinson", "OneState"]
       for kind, setup in [("made", f"made({CLASSES[name]})"), ("bare-new", bare(name))] for call in PICKLING]
    # ... except a PolingCp, which rebuilds from its constants at every protocol (an empty one
    # has none to give).
    + [case("o = made(K.PolingCp)", f"{REBUILT}({copied}) == {REBUILT}(o)", "returned True",
            name=f"PolingCp-made-{call}") for call, copied in POLING_COPIES.items()]
    + [case(f"o = {bare('PolingCp')}", call, not_initialised("PolingCp"), name=f"PolingCp-bare-new-{call}")
       for call in PICKLING]
    # ... and a subclass's instance as that subclass, or refused where its state is not all in its __dict__ (an
    # empty one, its base __init__ skipped, refused as an empty PolingCp is).
    + [case(SUBCLASSES, f"{SUBCLASS_REBUILT}({copied}) == {SUBCLASS_REBUILT}(o)", "returned True",
            name=f"PolingCp-subclass-{call}") for call, copied in POLING_COPIES.items() if "__reduce" not in call]
    + [case(SUBCLASSES + "o = Slotted(COEFFICIENTS, *RANGES)", call, SLOTS_REFUSED, name=f"PolingCp-slots-{call}")
       for call in PICKLING if "__reduce_ex__" not in call]
    + [case("o = kept_by_subclass(K.PolingCp)", "pickle.dumps(o, 2)", not_initialised("PolingCp"),
            name="PolingCp-subclass-skipped-base-init-pickled")]
    # __setstate__, which pickle calls on an instance that cls.__new__ made: refuses a state that is not that of
    # __reduce__, and leaves an instance that holds its constants as it is.
    + [case(f"o = {bare('PolingCp')}", f"o.__setstate__({state})", expected, name=f"PolingCp-setstate-{name}")
       for name, state, expected in [
           ("short", "(COEFFICIENTS, *RANGES)", SETSTATE_REFUSED),
           ("attributes-without-a-dict", "(COEFFICIENTS, *RANGES, {'scale': 3.0})", SETSTATE_REFUSED),
           ("attributes-not-a-dict", "(COEFFICIENTS, *RANGES, 5)", SETSTATE_REFUSED),
           ("ranges-not-numbers", "(COEFFICIENTS, 1, RANGES[1], None)", "TypeError: T_min must be a sequence of numbers."),
           ("rows-not-rows", "('x', *RANGES, None)",
            "TypeError: coefficients must be a sequence of rows of 5 numbers, a0 to a4, one row per component."),
           ("not-a-tuple", "[COEFFICIENTS, *RANGES, None]", "TypeError: __setstate__(): incompatible constructor "
            "arguments. The following argument types are supported:")]]
    + [case(f"o = {bare('PolingCp')}; o.__setstate__((COEFFICIENTS, *RANGES, None))",
            "o.cp(300.0) == made(K.PolingCp).cp(300.0)", "returned True", name="PolingCp-setstate-bare-new"),
       case("o = made(K.PolingCp); o.__setstate__(([COEFFICIENTS[0]], [0.0], [1.0], None))", "len(o), o.T_min",
            "returned (2, [50.0, 50.0])", name="PolingCp-setstate-made-left-as-it-is")]
    # None for self, through the class: refused as any wrong argument is.
    + [case("pass", f"{CLASSES[name]}.{member}(None{arguments})", REFUSED_CALL.format(member),
            name=f"{name}-None-as-self-{member}")
       for name, member, arguments in [("PolingCp", "__len__", ""), ("PolingCp", "cv", ", 300.0"),
                                       ("PengRobinson", "density", ", 300.0, 1e5, [0.5, 0.5], 2"),
                                       ("OneState", "conductivity", ", 300.0, 1e5, [0.5, 0.5], 2")]]
    # What still works: __init__ on a bare instance.
    + [case(f"o = {bare(name)}; o.__init__({arguments})", check, "returned True", name=f"{name}-bare-new-then-init")
       for name, arguments, check in [
           ("PolingCp", "COEFFICIENTS, *RANGES", "o.cp(300.0) == made(K.PolingCp).cp(300.0)"),
           ("PengRobinson", "*METHANE_ETHANE[:4]", "len(o) == 2"),
           ("OneState", "*one_state_arguments(made(K.PolingCp))", "same_one_state(o)")]]
    # An overtaken __init__: the instance is as the __init__ that completed first made it, and
    # is freed cleanly.
    + [case(f"o = {bare(name)}; {first}\ndone = {check}\ndel o\nimport gc; gc.collect()", "done", "returned True",
            name=f"{name}-init-overtaken") for name, first, check in OVERTAKEN]
    # Mixture.conductivity's type.
    + [case(METHOD_SETUP, call, expected, name=f"OneStateMethod-{name}") for name, call, expected in METHOD_ROWS]
)
