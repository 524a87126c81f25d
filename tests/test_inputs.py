"""A hostile caller's inputs to Mixture: each ends in its sound outcome - a clear error of the package's own
classes, or the number the state describes - never a number of another state, a bare Python error or a silent
infinity. Rows: a component given twice (in a composition, in the names), the gas rule asked for against the one
that answers, states past the limits the companion takes, pandas objects of different indexes, integers of other
kinds, and truth values given as numbers."""
import math
import warnings

import numpy as np
import pytest

import Conductivity
from conductivity_tools import Mixture, RangeError, RangeWarning, ScopeWarning
from conductivity_tools.components import constants

pd = pytest.importorskip("pandas")

NAMES = ["methane", "carbon dioxide"]


@pytest.fixture(scope="module")
def gas():
    return Mixture.from_names(NAMES)


def quiet(call):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        return call()


# -- a component given twice -----------------------------------------------------------------------------------
TWICE = "x gives methane twice (as 'CH4' too)."
TWO_SPELLINGS = [  # (id, a call of the methane-CO2 mixture that gives methane twice)
    ("conductivity-mapping", lambda m: m.conductivity(300.0, {"methane": 0.3, "CH4": 0.6, "CO2": 0.4}, rho=1000.0)),
    ("evaluate-mapping", lambda m: m.evaluate(300.0, {"methane": 0.3, "CH4": 0.6, "CO2": 0.4}, rho=1000.0)),
    ("evaluate-mapping-of-columns", lambda m: m.evaluate([300.0, 310.0], {"methane": [0.3, 0.1], "CH4": [0.6, 0.5],
                                                                          "CO2": [0.4, 0.4]}, rho=1000.0)),
    ("evaluate-DataFrame", lambda m: m.evaluate(300.0, pd.DataFrame({"methane": [0.3], "CH4": [0.6], "CO2": [0.4]}),
                                                rho=1000.0)),
    ("evaluate-DataFrame-one-name-twice", lambda m: m.evaluate(
        300.0, pd.DataFrame([[0.3, 0.6, 0.4]], columns=["methane", "CH4", "CO2"]).rename(columns={"CH4": "methane"}),
        rho=1000.0)),
    ("mole_fractions", lambda m: m.mole_fractions({"methane": 0.3, "CH4": 0.6, "CO2": 0.4})),
]


@pytest.mark.parametrize("call", [row[1] for row in TWO_SPELLINGS], ids=[row[0] for row in TWO_SPELLINGS])
def test_a_component_given_twice_in_a_composition_is_refused(gas, call):
    """Without the refusal the later fraction would silently replace the earlier: x = [0.6, 0.4] computed."""
    with pytest.raises(ValueError) as error:
        call(gas)
    assert str(error.value) in (TWICE, "x gives methane twice (as 'methane' too).")


def test_a_table_by_name_is_the_table_in_order(gas):
    """The same columns under other spellings, in another order, give the bits of the rows in component order."""
    rows = np.array([[0.3, 0.7], [0.9, 0.1]])
    by_name = gas.evaluate(300.0, pd.DataFrame({"CO2": rows[:, 1], "CH4": rows[:, 0]}), rho=1000.0)
    assert by_name.tolist() == gas.evaluate(300.0, rows, rho=1000.0).tolist()


def test_a_series_labelled_by_component_is_read_by_name(gas):
    """As conductivity() reads it: in evaluate it was read in its own order, CO2's fraction given to methane."""
    x = pd.Series({"CO2": 0.3, "methane": 0.7})
    T = pd.Series([300.0, 400.0], index=[7, 8])  # the states' index, not the composition's: no pairing to check
    expected = [gas.conductivity(t, [0.7, 0.3], rho=10.0) for t in (300.0, 400.0)]
    assert gas.evaluate(T, x, rho=10.0).tolist() == expected
    assert gas.conductivity(300.0, x, rho=10.0) == expected[0]


def same_constants():
    *six, _ = constants(["methane"])
    return Mixture(names=["methane", "natural gas"], **{field: values * 2 for field, values in
                                                        zip(("Tc", "Vc", "Zc", "omega", "M", "Tb"), six)},
                   Cp=[lambda T: 35.7] * 2)


@pytest.mark.parametrize("build, words", [
    (lambda: Mixture.from_names(["methane", "CH4"]), "'methane' and 'CH4' name the same component (methane)"),
    (lambda: Mixture.from_names(["CO2", "carbon dioxide", "methane"]), "'CO2' and 'carbon dioxide' name the same"),
    (lambda: Mixture.from_names(["methane", "Methane"]), "'methane' and 'Methane' name the same component"),
    (same_constants, "'methane' and 'natural gas' name the same component (the same constants)"),
], ids=["formula", "name-and-formula", "other-case", "same-constants"])
def test_a_component_named_twice_in_a_record_is_refused(build, words):
    """A "binary" of one substance would differ from the pure one on the two-component rules."""
    with pytest.raises(ValueError, match="give each component once") as error:
        build()
    assert words in str(error.value)


# -- the gas rule asked for answers -------------------------------------------------------------------------------
RULE_CASES = [  # (id, names, x): a pure fluid, the same fluid in a binary with the other absent, a binary
    ("pure", ["methane"], [1.0]),
    ("binary-one-absent", ["methane", "ethane"], [1.0, 0.0]),
    ("binary", ["methane", "ethane"], [0.6, 0.4]),
    ("three-one-absent", ["methane", "ethane", "propane"], [0.7, 0.0, 0.3]),
]
RHO = [0.0, 1e-4, 100.0, 5000.0]  # mol/m3: dilute (R rho T below 1 Pa at 300 K), then gas


@pytest.mark.parametrize("names, x", [row[1:] for row in RULE_CASES], ids=[row[0] for row in RULE_CASES])
@pytest.mark.parametrize("gas_rule", ["corresponding-states", "low-pressure"])
def test_the_value_is_that_of_the_rule_the_route_names(names, x, gas_rule):
    """The route's correlation is the rule that gave the number: the dilute rule's value is that of the present
    components at zero density (for a pure fluid, its own dilute conductivity: Wassiljewa's sum reduces to it),
    whatever the density given; the dense rule's is the module's at the density."""
    mixture = Mixture.from_names(names)
    Cv = mixture.Cv(300.0)
    present = [i for i, xi in enumerate(x) if xi > 0.0]
    own = Conductivity.cpp_Conductivity(*[[column[i] for i in present] for column in constants(names)[:6]])
    own.set_Cv([Cv[i] for i in present])
    dilute = own.conductivity(300.0, 0.0, [x[i] for i in present], 2)
    whole = Conductivity.cpp_Conductivity(*constants(names)[:6])
    whole.set_Cv(Cv)
    for rho in RHO:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            value = mixture.conductivity(300.0, x, rho=rho, gas_rule=gas_rule)
            route = mixture.path(300.0, x, rho=rho, gas_rule=gas_rule)
            table = mixture.evaluate(300.0, x, rho=rho, gas_rule=gas_rule)
        assert float(table) == value
        if route.correlation == "dilute gas":
            assert value == pytest.approx(dilute, rel=1e-3 if gas_rule != "low-pressure" and rho else 0.0), rho
        else:
            assert route.correlation == "dense gas" and gas_rule == "corresponding-states"
            assert value != dilute and value == whole.conductivity(300.0, rho, x, 2)
    low = quiet(lambda: mixture.conductivity(300.0, x, rho=5000.0, gas_rule="low-pressure"))
    assert low == dilute  # the rule asked for, not the dense one


def test_the_low_pressure_rule_of_a_pure_fluid_is_the_limit_of_its_binaries():
    """Continuity: a trace of ethane in methane tends to pure methane on the dilute rule, at any density."""
    pure = Mixture.from_names(["methane"]).conductivity(300.0, [1.0], rho=100.0, gas_rule="low-pressure")
    binary = Mixture.from_names(["methane", "ethane"])
    for trace in (1e-6, 1e-9):
        traced = binary.conductivity(300.0, [1.0 - trace, trace], rho=100.0, gas_rule="low-pressure")
        assert traced == pytest.approx(pure, rel=10 * trace)
    # methane at 300 K and 0.1 MPa, nearly the dilute gas, by Friend, Ely and Ingham's (1989) correlation: 0.0342
    # W/(m K); the method is some 6 % high there
    assert pure == pytest.approx(0.0342, rel=0.08)


# -- states past the limits the companion takes --------------------------------------------------------------------
PAST = [  # (id, call of a methane mixture, words of the RangeError)
    ("T-huge-p", lambda m: m.conductivity(1e300, [1.0], p=1e5), "T = 1e+300 K is outside 0.1 to 100000 K"),
    ("p-huge", lambda m: m.conductivity(300.0, [1.0], p=1e300), "p = 1e+300 Pa is above 1e+12 Pa"),
    ("T-tiny-p", lambda m: m.conductivity(1e-300, [1.0], p=1e5), "T = 1e-300 K is outside"),
    ("T-and-p-denormal", lambda m: m.conductivity(5e-324, [1.0], p=5e-324), "T = 5e-324 K is outside"),
    ("T-huge-rho", lambda m: m.conductivity(1e300, [1.0], rho=1.0), "T = 1e+300 K is outside"),
    ("T-tiny-rho", lambda m: m.conductivity(1e-300, [1.0], rho=1.0), "T = 1e-300 K is outside"),
    ("path", lambda m: m.path(1e300, [1.0], p=1e5), "T = 1e+300 K is outside"),
    ("density", lambda m: m.density(300.0, [1.0], p=1e300), "p = 1e+300 Pa is above"),
    ("Cv", lambda m: m.Cv(1e300), "T = 1e+300 K is outside"),
    ("evaluate-T", lambda m: m.evaluate([300.0, 1e300], [1.0], p=1e5), "T = 1e+300 K (of T) is outside"),
    ("evaluate-p", lambda m: m.evaluate(300.0, [1.0], p=[1e5, 1e300]), "p = 1e+300 Pa (of p) is above"),
    ("evaluate-T-tiny", lambda m: m.evaluate(5e-324, [1.0], p=5e-324), "T = 5e-324 K (of T) is outside"),
    ("rho-huge", lambda m: m.conductivity(300.0, [1.0], rho=1e30), "no finite value at T = 300.0 K, rho = 1e+30"),
    ("rho-1e300", lambda m: m.conductivity(300.0, [1.0], rho=1e300),
     "the dense-gas rule (Ely-Hanley corresponding states) has no finite value"),
    ("evaluate-rho-huge", lambda m: m.evaluate(300.0, [1.0], rho=[1.0, 1e30]),
     "no finite value at state 1 (T = 300.0 K, rho = 1e+30 mol/m3)"),
]


@pytest.mark.parametrize("extrapolate", [False, True], ids=["Cp-range", "Cp-extrapolated"])
@pytest.mark.parametrize("call, words", [row[1:] for row in PAST], ids=[row[0] for row in PAST])
def test_a_state_past_the_limits_is_a_range_error_naming_it(call, words, extrapolate):
    mixture = Mixture.from_names(["methane"], extrapolate_Cp=extrapolate)
    with pytest.raises(RangeError) as error:
        quiet(lambda: call(mixture))
    assert words in str(error.value) and isinstance(error.value, ValueError)


def warned(call):
    """The value and the texts of the RangeWarnings of a call."""
    with warnings.catch_warnings(record=True) as given:
        warnings.simplefilter("always")
        value = call()
    return value, [str(w.message) for w in given if w.category is RangeWarning]


DENSER = "denser than any liquid"
DENSE_STATES = [  # (id, call, how many RangeWarnings say the state is denser than any liquid)
    ("given-5-rho_c", lambda: Mixture.from_names(NAMES).conductivity(300.0, [0.5, 0.5], rho=5.0 / 9.6e-5), 1),
    ("given-3.5-rho_c", lambda: Mixture.from_names(NAMES).conductivity(300.0, [0.5, 0.5], rho=3.5 / 9.6e-5), 0),
    ("table", lambda: Mixture.from_names(NAMES).evaluate(300.0, [0.5, 0.5], rho=[1e3, 5.0 / 9.6e-5, 6.0 / 9.6e-5]), 1),
    ("low-pressure-rule", lambda: Mixture.from_names(NAMES).conductivity(300.0, [0.5, 0.5], rho=5.0 / 9.6e-5,
                                                                      gas_rule="low-pressure"), 0),
    ("liquid-rule", lambda: Mixture.from_names(NAMES).conductivity(150.0, [0.5, 0.5], rho=5.0 / 9.6e-5,
                                                                phase="liquid"), 0),
    # Zc 0.47: Peng-Robinson's densities reach 0.47 / 0.0778 = 6 times rho_c at the highest pressures
    ("from-a-pressure", lambda: Mixture.from_names(["dinitrogen tetroxide"]).conductivity(500.0, [1.0], p=1e11), 1),
    ("table-from-pressures",
     lambda: Mixture.from_names(["dinitrogen tetroxide"]).evaluate(500.0, [1.0], p=[1e5, 1e11, 1e11]), 1),
]


@pytest.mark.parametrize("call, count", [row[1:] for row in DENSE_STATES], ids=[row[0] for row in DENSE_STATES])
def test_a_state_denser_than_any_liquid_on_the_dense_rule_is_warned(call, count):
    """Past about 4 times the critical density the dense rule's density terms run away (1e16 W/(m K) at 30 times,
    then infinity): the finite numbers there come with a RangeWarning, on every path."""
    value, texts = warned(call)
    assert np.all(np.isfinite(value))
    assert sum(DENSER in text for text in texts) == count, texts
    if count and np.ndim(value):
        assert any(text.startswith("2 of 3 states are denser") for text in texts)


def test_a_density_whose_arithmetic_fails_inside_the_limits_is_a_range_error():
    """A helium-methylcyclopentane liquid at 1 K and 0.01 Pa: a step of the Peng-Robinson solution divides by zero."""
    mixture = Mixture.from_names(["helium", "methylcyclopentane"], extrapolate_Cp=True)
    for call in (lambda: mixture.conductivity(1.0, [0.5, 0.5], p=0.01, phase="liquid"),
                 lambda: mixture.evaluate([300.0, 1.0], [0.5, 0.5], p=[1e7, 0.01], phase="liquid")):
        with pytest.raises(RangeError, match="Peng-Robinson density cannot be computed at T = 1.0 K, p = 0.01 Pa"):
            quiet(call)


def test_the_limits_leave_the_method_s_range_alone():
    """States at the ends of the method's range, and past it on the warned side, still answer."""
    mixture = Mixture.from_names(NAMES, extrapolate_Cp=True)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        for T, state in [(0.2 * 190.56, {"rho": 1.0}), (6 * 304.13, {"rho": 1.0}), (900.0, {"p": 1e11})]:
            assert math.isfinite(mixture.conductivity(T, [0.5, 0.5], **state))


# -- pandas indexes, integers, truth values -------------------------------------------------------------------
def test_series_of_different_indexes_are_refused_and_of_one_index_taken(gas):
    T = pd.Series([300.0, 400.0], index=["a", "b"])
    with pytest.raises(ValueError, match="T and p are pandas objects with different indexes"):
        gas.evaluate(T, [0.5, 0.5], p=pd.Series([1e5, 2e5], index=["b", "a"]))
    with pytest.raises(ValueError, match="different indexes"):
        gas.evaluate(T, pd.DataFrame({"methane": [0.5, 0.4], "CO2": [0.5, 0.6]}), rho=10.0)
    same = gas.evaluate(T, [0.5, 0.5], p=pd.Series([1e5, 2e5], index=["a", "b"]))
    assert same.tolist() == gas.evaluate([300.0, 400.0], [0.5, 0.5], p=[1e5, 2e5]).tolist()


@pytest.mark.parametrize("keyword", ["threads", "workers"])
def test_any_integer_counts_and_no_other_number(gas, keyword):
    expected = gas.evaluate(300.0, [0.5, 0.5], p=1e5)
    for count in (np.int64(2), np.uint8(1), np.array(2)[()]):
        assert gas.evaluate(300.0, [0.5, 0.5], p=1e5, **{keyword: count}) == expected
    for count in (True, np.bool_(True), 2.0, np.float64(2.0), "2"):
        with pytest.raises(ValueError, match=f"{keyword} must be a whole number"):
            gas.evaluate(300.0, [0.5, 0.5], p=1e5, **{keyword: count})


TRUTHS = [  # (id, call of the methane-CO2 mixture with a truth value for a number)
    ("evaluate-T", lambda m: m.evaluate(np.array([True, True]), [0.5, 0.5], p=1e5)),
    ("evaluate-p", lambda m: m.evaluate(300.0, [0.5, 0.5], p=np.array([True]))),
    ("evaluate-rho", lambda m: m.evaluate(300.0, [0.5, 0.5], rho=[True, False])),
    ("evaluate-x", lambda m: m.evaluate(300.0, np.array([True, False]), rho=1.0)),
    ("evaluate-Series", lambda m: m.evaluate(pd.Series([True]), [0.5, 0.5], p=1e5)),
    ("conductivity-T", lambda m: m.conductivity(True, [0.5, 0.5], p=1e5)),
    ("conductivity-numpy-T", lambda m: m.conductivity(np.bool_(True), [0.5, 0.5], p=1e5)),
    ("conductivity-p", lambda m: m.conductivity(300.0, [0.5, 0.5], p=True)),
    ("conductivity-rho", lambda m: m.conductivity(300.0, [0.5, 0.5], rho=np.array(True))),
    ("conductivity-x", lambda m: m.conductivity(300.0, [np.True_, np.False_], rho=1.0)),
    ("conductivity-mapping", lambda m: m.conductivity(300.0, {"methane": True}, rho=1.0)),
]


@pytest.mark.parametrize("call", [row[1] for row in TRUTHS], ids=[row[0] for row in TRUTHS])
def test_truth_values_are_not_numbers(gas, call):
    with pytest.raises(TypeError, match="truth value|x must be a sequence|not one of the mole fractions"):
        call(gas)


@pytest.mark.parametrize("call, error, words", [
    (lambda m: m.conductivity(300.0, [0.5, 0.5], rho=10**400), RangeError, "rho is an integer past the largest float"),
    (lambda m: m.conductivity(10**400, [0.5, 0.5], rho=1.0), RangeError, "T is an integer past the largest float"),
    (lambda m: m.conductivity(300.0, {"methane": 10**400}, rho=1.0), RangeError, "fractions is an integer past"),
    (lambda m: Mixture.from_names(NAMES, kij=[[0.0, math.nan], [math.nan, 0.0]]), ValueError,
     "kij[0][1] (methane with carbon dioxide) is nan: it must be finite"),
    (lambda m: Mixture(**{**record_of(m), "Cp_range": [(1000.0, 50.0), None]}), ValueError,
     "Cp_range of methane is (1000.0, 50.0)"),
    (lambda m: Mixture(**{**record_of(m), "Cp_range": [None, (math.nan, 1000.0)]}), ValueError,
     "Cp_range of carbon dioxide is (nan, 1000.0)"),
], ids=["huge-int-rho", "huge-int-T", "huge-int-fraction", "kij-nan", "Cp-range-reversed", "Cp-range-nan"])
def test_numbers_no_float_holds_and_records_that_hold_no_range_are_refused(gas, call, error, words):
    """Before: a bare OverflowError; a kij of NaN read as "no physical root"; a Cp range that nothing is in, or
    that everything is in."""
    with pytest.raises(error) as raised:
        call(gas)
    assert words in str(raised.value)


def record_of(mixture):
    return dict(names=mixture.names, Tc=mixture.Tc, Vc=mixture.Vc, Zc=mixture.Zc, omega=mixture.omega, M=mixture.M,
                Tb=mixture.Tb, Cp=mixture.Cp_functions)


# -- quantities with units, and states that look like another unit ------------------------------------------------
def test_pint_quantities_give_the_numbers_of_si_floats(gas):
    pint = pytest.importorskip("pint")
    Q = pint.UnitRegistry().Quantity
    x = [0.9, 0.1]
    # 27 degC is 300.15 K and 50 bar 5e6 Pa by the units' definitions; 2.2 mol/L is 2200 mol/m3
    assert gas.conductivity(Q(27, "degC"), x, p=Q(50, "bar")) == gas.conductivity(300.15, x, p=5e6)
    assert gas.conductivity(Q(300.15, "K"), x, p=Q(5, "MPa")) == gas.conductivity(300.15, x, p=5e6)
    assert gas.conductivity(Q(300, "K"), x, rho=Q(2, "mol/L")) == gas.conductivity(300.0, x, rho=2000.0)
    assert gas.path(Q(27, "degC"), x, p=Q(50, "bar")) == gas.path(300.15, x, p=5e6)
    with pytest.raises(ValueError, match="which is not a temperature"):
        gas.conductivity(Q(27, "bar"), x, p=5e6)
    with pytest.raises(ValueError, match="which is not a pressure"):
        gas.conductivity(300.0, x, p=Q(1, "m"))


def test_pint_arrays_give_evaluate_the_numbers_of_si_arrays(gas):
    """Before: numpy stripped the units of a quantity array, with only pint's warning, and 50 bar was read as 50 Pa."""
    pint = pytest.importorskip("pint")
    np = pytest.importorskip("numpy")
    Q = pint.UnitRegistry().Quantity
    x = [0.9, 0.1]
    expected = gas.evaluate(np.array([300.15, 310.15]), x, p=np.array([5e6, 6e6]))
    got = gas.evaluate(Q(np.array([27.0, 37.0]), "degC"), x, p=Q(np.array([50.0, 60.0]), "bar"))
    assert got.tolist() == expected.tolist()
    by_density = gas.evaluate(Q(np.array([300.0]), "K"), x, rho=Q(np.array([2.0]), "mol/L"))
    assert by_density.tolist() == gas.evaluate(np.array([300.0]), x, rho=np.array([2000.0])).tolist()
    with pytest.raises(ValueError, match="which is not a pressure"):
        gas.evaluate(np.array([300.0]), x, p=Q(np.array([1.0]), "m"))


@pytest.mark.parametrize("call, words", [
    (lambda m: m.conductivity(27.0, [1.0, 0.0], p=1e5), "27.0 K looks like degrees Celsius: 27.0 degC is 300.15 K"),
    (lambda m: m.conductivity(27.0, [1.0, 0.0], rho=10.0), "27.0 K looks like degrees Celsius"),  # Cp range
    (lambda m: m.conductivity(-5.0, [1.0, 0.0], p=1e5), "-5.0 looks like degrees Celsius: -5.0 degC is 268.15 K"),
    (lambda m: m.conductivity(300.0, [1.0, 0.0], p=50.0, phase="liquid"),
     "50.0 Pa looks like bar: 50.0 bar is 5e+06 Pa"),
], ids=["gas-at-27", "Cp-range-at-27", "negative", "liquid-at-50-Pa"])
def test_a_failing_state_that_looks_like_another_unit_says_so(gas, call, words):
    with pytest.raises(ValueError) as refused:
        quiet(lambda: call(gas))
    assert words in str(refused.value)


def test_a_legal_state_at_a_low_pressure_is_computed_without_a_word(gas):
    # a gas at 50 Pa is a near vacuum, not an error: the note belongs to a state that fails
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert gas.conductivity(300.0, [1.0, 0.0], p=50.0) > 0.0


def test_a_state_far_below_the_method_s_range_that_looks_like_celsius_is_warned_so():
    cold = Mixture.from_names(["methane"], extrapolate_Cp=True)
    with pytest.warns(RangeWarning, match=r"below the triple point .*; 30\.0 K looks like degrees Celsius: 30\.0 degC "
                                          r"is 303\.15 K"):
        with warnings.catch_warnings():  # and liquid methane's note, a liquefied gas
            warnings.simplefilter("ignore", ScopeWarning)
            quiet_but_range = cold.conductivity(30.0, [1.0], rho=20000.0, phase="liquid")
    assert quiet_but_range > 0.0
