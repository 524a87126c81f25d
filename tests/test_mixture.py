"""The companion Mixture: unit and fraction slips end in clear errors, the constructors and the
bare module give the same bits, and its inputs (Cp polynomials, Peng-Robinson) agree with
CoolProp's reference-quality data."""
import math
import pickle
import re
import warnings

import pytest

import Conductivity
import conductivity_tools
from conductivity_tools import Mixture, RangeWarning, ScopeWarning
from conductivity_tools.components import table_name
from validation.formulas import R

NAMES = ["methane", "carbon dioxide"]
X = [0.755, 0.245]


@pytest.fixture
def record():
    """Keyword arguments of a methane-CO2 Mixture in SI units, from the package's table."""
    gas = Mixture.from_names(NAMES)
    return dict(names=gas.names, Tc=gas.Tc, Vc=gas.Vc, Zc=gas.Zc, omega=gas.omega, M=gas.M, Tb=gas.Tb,
                Cp=[lambda T: 39.0, lambda T: 40.0])


def built(record, **changes):
    return Mixture(**{**record, **changes})


def state(record, **call):
    arguments = dict(T=370.8, x=X, p=174.8e5)
    arguments.update(call)
    return Mixture(**record).conductivity(**arguments)


SLIPS = [  # (id, what the user does, error, words the message must hold)
    ("M-in-g-per-mol", lambda r: built(r, M=[16.043, 44.01]), ValueError, "M of methane .* looks like g/mol"),
    ("Vc-in-cm3-per-mol", lambda r: built(r, Vc=[98.6, 94.07]), ValueError, "Vc of methane .* looks like cm3/mol"),
    ("Tc-zero", lambda r: built(r, Tc=[190.56, 0.0]), ValueError, "Tc of carbon dioxide .* positive and finite"),
    ("Tc-negative-celsius", lambda r: built(r, Tc=[-82.59, 30.97]), ValueError, "Tc of methane .* positive"),
    ("Vc-nan", lambda r: built(r, Vc=[float("nan"), 9.4e-5]), ValueError, "Vc of methane .* finite"),
    ("Zc-inf", lambda r: built(r, Zc=[0.286, math.inf]), ValueError, "Zc of carbon dioxide .* finite"),
    ("M-negative", lambda r: built(r, M=[-0.016, 0.044]), ValueError, "M of methane .* positive"),
    ("M-tiny", lambda r: built(r, M=[1e-300, 0.044]), ValueError, "M of methane .* lighter than a hydrogen atom"),
    ("Zc-huge", lambda r: built(r, Zc=[0.286, 1e300]), ValueError, "Zc of carbon dioxide .* lies below 1"),
    ("unequal-lists", lambda r: built(r, Tb=[111.66]), ValueError, "Tb has 1 values, but names has 2"),
    ("Cp-a-number", lambda r: built(r, Cp=[35.7, 37.1]), TypeError, "Cp of methane is 35.7, not a function"),
    ("Cp-in-kJ", lambda r: built(r, Cp=[lambda T: 0.039, lambda T: 0.040]).conductivity(370.8, X, rho=6289.3),
     ValueError, r"Cp of methane .*looks like kJ/\(mol K\): 0.039 kJ/\(mol K\) = 39 J/\(mol K\)"),
    ("x-in-per-cent", lambda r: state(r, x=[75.5, 24.5]), ValueError, "per cent"),
    ("x-not-normalised", lambda r: state(r, x=[0.7, 0.2]), ValueError, "sum to 0.89.*per cent"),
    ("x-negative", lambda r: state(r, x=[1.1, -0.1]), ValueError, "carbon dioxide is -0.1.* negative"),
    ("x-too-short", lambda r: state(r, x=[1.0]), ValueError, "1 mole fractions, but the mixture has 2"),
    ("neither-p-nor-rho", lambda r: state(r, p=None), TypeError, "exactly one of p .* and rho"),
    ("both-p-and-rho", lambda r: state(r, rho=6289.3), TypeError, "exactly one of p .* and rho"),
    ("rho-negative", lambda r: state(r, p=None, rho=-1.0), ValueError, "rho is -1.0"),
    ("T-zero", lambda r: state(r, T=0.0), ValueError, "T is 0.0"),
    ("phase-key-number", lambda r: state(r, phase=2), ValueError, "phase must be 'gas' or 'liquid'"),
    ("unknown-eos", lambda r: state(r, eos="srk"), ValueError, "eos must be one of"),
    ("unknown-name", lambda r: Mixture.from_names(["methan", "ethane"]), KeyError, "close matches: methane"),
    # a blend's name cut short or mistyped names the blends, not only the single refrigerants near it
    ("blend-cut-short", lambda r: Mixture.from_names(["R-410"]), KeyError, r"R-41 \(fluoromethane\).*; close blends: "
     r"R-410A, R-410B\. conductivity_tools"),
    ("blend-mistyped", lambda r: Mixture.from_names(["R-4O7C"]), KeyError, "no close match; close blends: R-407C"),
]


@pytest.mark.parametrize("slip, error, words", [row[1:] for row in SLIPS], ids=[row[0] for row in SLIPS])
def test_slips_end_in_clear_errors(record, slip, error, words):
    with pytest.raises(error, match=words):
        slip(record)


def test_names_are_matched_without_case_and_the_record_reads_back():
    gas = Mixture.from_names(["Methane", "CARBON DIOXIDE"])
    assert gas.names == NAMES and table_name("  Ethane ") == "ethane"
    assert gas.M == [0.016043, 0.04401] and "methane" in repr(gas) and "carbon dioxide" in repr(gas)
    assert isinstance(gas.model, Conductivity.cpp_Conductivity) and gas.model is gas.model


def constructors():
    yield pytest.param(lambda: Mixture.from_names(NAMES), id="table")
    yield pytest.param(lambda: (pytest.importorskip("chemicals"), pytest.importorskip("thermo"),
                                Mixture.from_chemicals(NAMES))[-1], id="chemicals")
    yield pytest.param(lambda: (pytest.importorskip("CoolProp"), Mixture.from_coolprop(["Methane", "CO2"]))[-1],
                       id="coolprop")


# Temperatures go back and forth, so that a stale Cv would show; gas (dense and dilute) and liquid.
STATES = [(370.8, dict(p=174.8e5)), (300.0, dict(rho=1e-4)), (370.8, dict(rho=6289.3)),
          (450.0, dict(p=1e5)), (300.0, dict(rho=20000.0, phase="liquid")), (370.8, dict(rho=0.5))]


@pytest.mark.parametrize("make", list(constructors()))
def test_constructors_give_the_bare_modules_bits(make):
    mixture = make()
    for T, call in STATES:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", RangeWarning)
            warnings.simplefilter("ignore", ScopeWarning)  # the liquid's, of two liquefied gases
            value = mixture.conductivity(T, X, **call)
            path = mixture.path(T, X, **call)
        bare = Conductivity.cpp_Conductivity(mixture.Tc, mixture.Vc, mixture.Zc, mixture.omega, mixture.M, mixture.Tb)
        bare.set_Cv([Cp - R for Cp in mixture.Cp(T)])
        key = 1 if call.get("phase") == "liquid" else 2
        expected = bare.conductivity(T, path.rho, X, key)
        assert value == expected or (math.isnan(value) and math.isnan(expected)), (T, call)
        dilute = key == 2 and (R * path.rho) * T < 1.0
        assert path.correlation == ("liquid" if key == 1 else "dilute gas" if dilute else "dense gas")
    assert mixture.path(300.0, X, rho=1e-4).correlation == "dilute gas"
    assert mixture.path(300.0, X, rho=1.0).correlation == "dense gas"


def test_a_pickled_mixture_rebuilds_its_own_model_with_the_same_bits():
    gas = Mixture.from_names(NAMES)
    copy = pickle.loads(pickle.dumps(gas))
    assert copy.model is not gas.model and copy.names == gas.names
    assert copy.conductivity(370.8, X, p=174.8e5) == gas.conductivity(370.8, X, p=174.8e5)


def test_outside_the_Cp_range_is_refused_unless_asked_and_then_warns_every_call():
    gas = Mixture.from_names(["n-butane", "methane"])  # n-butane's Cp holds from 200 K
    with pytest.raises(ValueError, match="n-butane \\(200.0 to 1000.0 K\\).*from_coolprop.*extrapolate_Cp=True"):
        gas.conductivity(150.0, [0.5, 0.5], rho=1.0)
    loose = Mixture.from_names(["n-butane", "methane"], extrapolate_Cp=True)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("default")
        for _ in range(3):  # one line, three calls: three warnings
            loose.conductivity(150.0, [0.5, 0.5], rho=1.0)
    assert [w.category for w in caught] == [RangeWarning] * 3
    with pytest.warns(RangeWarning, match="liquid above the critical temperature of methane"):
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", ScopeWarning)  # the liquefied gases' notes
            gas.conductivity(250.0, [0.5, 0.5], rho=15000.0, phase="liquid")
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        gas.conductivity(300.0, [0.5, 0.5], p=1e5)  # inside every range: silent


def test_table_Cp_polynomials_follow_coolprop_ideal_gas():
    CoolProp = pytest.importorskip("CoolProp.CoolProp")
    fluids = {"methane": "Methane", "ethane": "Ethane", "propane": "Propane", "nitrogen": "Nitrogen",
              "carbon dioxide": "CO2", "n-hexane": "n-Hexane", "benzene": "Benzene", "argon": "Argon"}
    mixture = Mixture.from_names(list(fluids))
    for T in (300.0, 600.0):
        for name, table_value in zip(fluids, mixture.Cp(T)):
            state = CoolProp.AbstractState("HEOS", fluids[name])
            state.update(CoolProp.DmolarT_INPUTS, 1e-6, T)
            assert table_value == pytest.approx(state.cp0molar(), rel=0.01), (name, T)


def test_peng_robinson_density_follows_coolprop_for_a_natural_gas():
    CoolProp = pytest.importorskip("CoolProp.CoolProp")
    names = ["methane", "ethane", "propane", "nitrogen", "carbon dioxide"]
    x = [0.85, 0.07, 0.03, 0.03, 0.02]
    gas = Mixture.from_names(names)
    for p in (1e5, 50e5):
        heos = gas.path(300.0, x, p=p, eos="coolprop").rho
        assert gas.path(300.0, x, p=p).rho == pytest.approx(heos, rel=0.03), p
    state = CoolProp.AbstractState("HEOS", "Methane")
    state.update(CoolProp.PT_INPUTS, 50e5, 300.0)
    assert Mixture.from_names(["methane"]).path(300.0, [1.0], p=50e5, eos="coolprop").rho == pytest.approx(
        state.rhomolar(), rel=1e-9)


# -- the hint of a slip leads to the right number ---------------------------------------------------------------
# Methane's constants as the tables print them, each written in a unit or with a digit that people slip
# into: the refusal's hint, taken as it reads, gives back the record of SI constants and its number.
METHANE_SI = dict(names=["methane"], Tc=[190.564], Vc=[9.86e-5], Zc=[0.286], omega=[0.011], M=[0.016043],
                  Tb=[111.66], Cp=[lambda T: 35.7])
ETHANOL = dict(Vc=[1.68e-4], Zc=[0.241], omega=[0.649], M=[0.046069])  # Poling et al., Appendix A
HINTS = [  # (id, the slip, the words of its refusal, the pattern of the value it hints at, the field, the SI value)
    ("Vc-in-L-per-mol", dict(Vc=[0.0986]), "looks like L/mol", r"= ([0-9.e+-]+) m3/mol", "Vc", 9.86e-5),
    ("Vc-in-cm3-per-mol", dict(Vc=[98.6]), "looks like cm3/mol", r"= ([0-9.e+-]+) m3/mol", "Vc", 9.86e-5),
    ("Vc-converted-twice", dict(Vc=[9.86e-8]), "L/mol converted as cm3/mol", r"give m3/mol \(([0-9.e+-]+) m3/mol",
     "Vc", 9.86e-5),
    ("Zc-digit-dropped", dict(Zc=[0.0286]), "a digit dropped", r"; ([0-9.]+), ten times it", "Zc", 0.286),
    # ethanol: Tb 78.37 degC, Tc 240.85 degC; in K by the definition of the Celsius scale
    ("Tb-in-celsius", dict(Tb=[78.37], Tc=[514.71], **ETHANOL), "Tb in degrees Celsius", r"is ([0-9.]+) K\)", "Tb",
     78.37 + 273.15),
    ("Tc-in-celsius", dict(Tc=[240.85], Tb=[351.44], **ETHANOL), "Tc in degrees Celsius", r"is ([0-9.]+) K\)", "Tc",
     240.85 + 273.15),
]


@pytest.mark.parametrize("slip, words, hinted, field, si", [row[1:] for row in HINTS], ids=[row[0] for row in HINTS])
def test_a_slip_of_unit_or_digit_is_refused_with_a_hint_that_gives_the_right_record(slip, words, hinted, field, si):
    with pytest.raises(ValueError) as refused:
        Mixture(**{**METHANE_SI, **slip})
    message = str(refused.value)
    assert words in message, message
    taken = {**METHANE_SI, **slip, field: [float(re.search(hinted, message).group(1))]}
    right = {**METHANE_SI, **slip, field: [si]}
    state = dict(T=400.0, x=[1.0], rho=100.0)
    assert Mixture(**taken).conductivity(**state) == pytest.approx(Mixture(**right).conductivity(**state), rel=1e-5)


@pytest.mark.parametrize("changes, words", [
    (dict(Tb=[200.0]), "no fluid boils at or above its critical temperature; Tb and Tc swapped"),
    (dict(Tc=[111.66], Tb=[190.564]), "Tb and Tc swapped or Tc in degrees Celsius"),
    (dict(Tb=[20.0]), "below any fluid's ratio"),
    (dict(Zc=[0.05]), "below any fluid's critical compressibility"),
    (dict(Vc=[5e-9]), "outside any fluid's"),
], ids=["Tb-above-Tc", "swapped", "Tb-far-below-Tc", "Zc-tiny", "Vc-tiny"])
def test_constants_no_fluid_has_are_refused(changes, words):
    with pytest.raises(ValueError, match=re.escape(words)):
        Mixture(**{**METHANE_SI, **changes})


def test_a_cp_in_joules_per_kilogram_is_refused_with_its_molar_value():
    # methane's ideal-gas Cp at 300 K is 35.7 J/(mol K), 2,226 J/(kg K) (NIST-JANAF); as J/(mol K) it would
    # be more than its 16-atom bound of 3 R per atom
    kilogram = Mixture(**{**METHANE_SI, "Cp": [lambda T: 2226.0]})
    with pytest.raises(ValueError, match=r"looks like J/\(kg K\).*= 35\.71\d* J/\(mol K\)"):
        kilogram.conductivity(300.0, [1.0], p=1e5)
    with pytest.raises(ValueError, match=r"looks like J/\(kg K\)"):
        kilogram.evaluate([300.0, 310.0], [1.0], p=1e5)


def test_every_row_of_the_table_passes_the_checks_of_a_record():
    # One row at a time: stereoisomers of one set of constants are rows of their own, and two of them
    # in one record would be refused as one substance twice.
    for component in conductivity_tools.components.components():
        assert Mixture.from_names([component.name]).names  # builds: no row's constants are refused


# -- named blends ------------------------------------------------------------------------------------------------
def test_a_named_blend_is_its_components_at_their_published_mole_fractions():
    # R-410A is 50/50 by mass: (0.698, 0.302) by mole; R-407C R-32/125/134a 23/25/52: (0.381, 0.180, 0.439)
    mixture, x = Mixture.from_blend("R-410A")
    assert mixture.names == ["difluoromethane", "pentafluoroethane"] and x == pytest.approx([0.698, 0.302], abs=5e-4)
    mixture, x = Mixture.from_blend("r407c")
    assert [table_name(name) for name in ("R-32", "R-125", "R-134a")] == mixture.names
    assert x == pytest.approx([0.381, 0.180, 0.439], abs=5e-4) and math.fsum(x) == pytest.approx(1.0, abs=1e-15)
    assert mixture.conductivity(300.0, x, p=1e5) == Mixture.from_names(mixture.names).conductivity(300.0, x, p=1e5)
    for spelling in ("R-410A", "R410A", "HFC-410A", "r 410a"):
        assert Mixture.from_blend(spelling)[1] == Mixture.from_blend("R-410A")[1]


def test_every_blend_s_mole_fractions_are_coolprop_s_of_the_same_blend():
    # CoolProp's predefined mixtures (REFPROP's .mix files) as the reference: each blend whose binary pairs
    # CoolProp holds and whose components the table holds
    CP = pytest.importorskip("CoolProp.CoolProp")
    from conductivity_tools import blends, components

    predefined = set(CP.get_global_param_string("predefined_mixtures").split(","))
    compared = []
    for name in blends.names():
        mix = "Air.mix" if name == "dry air" else name.replace("-", "") + ".mix"
        try:
            parts, x = blends.composition(name)
            state = CP.AbstractState("HEOS", mix) if mix in predefined else None
        except (KeyError, ValueError):  # a component the table lacks, a pair CoolProp lacks
            continue
        if state is None:
            continue
        reference = {CP.get_fluid_param_string(fluid, "CAS"): xi
                     for fluid, xi in zip(state.fluid_names(), state.get_mole_fractions())}
        assert {components.CAS[part]: xi for part, xi in zip(parts, x)} == pytest.approx(reference, abs=1e-5), name
        compared.append(name)
    assert {"R-404A", "R-407C", "R-410A", "R-507A", "dry air"} <= set(compared)


def test_a_blend_s_name_where_one_component_is_asked_for_says_what_it_holds():
    with pytest.raises(KeyError) as refused:
        Mixture.from_names(["methane", "R-410A"])
    assert ("R-410A is a blend of R-32 (difluoromethane), R-125 (pentafluoroethane) (50/50 % by mass"
            in str(refused.value))
    assert "Mixture.from_blend('R-410A')" in str(refused.value)
    with pytest.raises(KeyError, match="no blend 'R-999X'"):
        Mixture.from_blend("R-999X")


# -- components from several sources ------------------------------------------------------------------------------
def has_module(name):
    try:
        __import__(name)
        return True
    except ImportError:
        return False


needs_chemicals = pytest.mark.skipif(not (has_module("chemicals") and has_module("thermo")),
                                     reason="chemicals and thermo are not installed")


@needs_chemicals
def test_a_compound_chemicals_cannot_build_is_named():
    # chemicals knows DMSO's constants; thermo carries no ideal-gas Cp correlation for it
    with pytest.raises(conductivity_tools.UnknownComponentError, match=r"'DMSO' \(CAS 67-68-5\)") as refused:
        Mixture.from_chemicals(["DMSO"])
    assert "Record(" in str(refused.value) and "from_records" in str(refused.value)
    # the table holds DMSO without a published Cp: the message leads there, and its liquid answers
    assert "Mixture.from_names(['dimethyl sulfoxide'])" in str(refused.value)
    liquid = Mixture.from_names(["DMSO"])
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", conductivity_tools.ScopeWarning)  # a polar liquid: the scope note is incidental
        k = liquid.conductivity(298.15, [1.0], p=1e5, phase="liquid", accept_poor=True)
    assert 0.1 < k < 0.3  # measured near 0.2 W/(m K) at 298 K (Yaws' handbook)


def test_records_of_the_table_are_the_table_s_mixture_bit_for_bit():
    by_records, by_names = Mixture.from_records(["methane", "CO2"]), Mixture.from_names(["methane", "CO2"])
    assert by_records.names == by_names.names and by_records.cas == by_names.cas
    assert by_records.conductivity(370.8, X, p=174.8e5) == by_names.conductivity(370.8, X, p=174.8e5)


@needs_chemicals
def test_one_mixture_takes_components_from_the_table_chemicals_and_the_user():
    from conductivity_tools.sources import Record, record

    own = Record("my methane", *METHANE_SI["Tc"], *METHANE_SI["Vc"], *METHANE_SI["Zc"], *METHANE_SI["omega"],
                 *METHANE_SI["M"], *METHANE_SI["Tb"], lambda T: 35.7)
    mixture = Mixture.from_records(["ethane", record("NMP", "chemicals"), own])
    alone = Mixture.from_chemicals(["NMP"])
    assert mixture.names == ["ethane", "NMP", "my methane"] and mixture.cas[1:] == [alone.cas[0], "my methane"]
    assert [getattr(mixture, field)[1] for field in ("Tc", "Vc", "Zc", "omega", "M", "Tb")] == \
        [getattr(alone, field)[0] for field in ("Tc", "Vc", "Zc", "omega", "M", "Tb")]
    # a component present alone in a larger record answers as its own record does
    state = dict(T=400.0, rho=100.0)
    assert mixture.conductivity(x=[0.0, 0.0, 1.0], **state) == pytest.approx(
        Mixture(**METHANE_SI).conductivity(x=[1.0], **state), rel=1e-12)
    assert mixture.conductivity(x=[1.0, 0.0, 0.0], **state) == pytest.approx(
        Mixture.from_names(["ethane"]).conductivity(x=[1.0], **state), rel=1e-12)


@pytest.mark.parametrize("records, error, words", [
    ([("methane", "table")], TypeError, "neither a name of the table nor a Record"),
    ("methane", TypeError, "a sequence of names and Records"),
    (["methan"], KeyError, "close matches: methane"),
], ids=["tuple", "one-string", "unknown-name"])
def test_records_that_are_none_are_refused(records, error, words):
    with pytest.raises(error, match=words):
        Mixture.from_records(records)
