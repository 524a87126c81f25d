"""The component table: names as engineers write them, the scope marks, the published rows kept as
they were, and the committed table as its generator writes it."""
import csv
import importlib.util
import math
import os
import pickle

import pytest

from conductivity_tools import Mixture, components
from conductivity_tools.components import UnknownComponentError, classes, is_monatomic, not_for, table_name
from conductivity_tools.constants import R
from conductivity_tools.heat_capacity import FittedCp, NoPublishedCp, PolingCp, ShomateCp, TRCCp
from conductivity_tools.spellings import LONGEST_SPELLING, folded

needs_coolprop = pytest.mark.skipif(importlib.util.find_spec("CoolProp") is None, reason="needs CoolProp")
needs_chemicals = pytest.mark.skipif(importlib.util.find_spec("chemicals") is None, reason="needs chemicals")

HERE = os.path.dirname(os.path.abspath(__file__))
PUBLISHED_COPY = os.path.join(HERE, "data", "components_published.csv")


def read_rows(path):
    with open(path, newline="") as table:
        return list(csv.DictReader(line for line in table if not line.startswith("#")))


@pytest.mark.parametrize("spelling, name", [
    ("methane", "methane"), ("Carbon Dioxide", "carbon dioxide"), ("carbon-dioxide", "carbon dioxide"),
    ("n_butane", "n-butane"), ("  Ethane ", "ethane"),                          # case and separators
    ("74-82-8", "methane"), ("7732-18-5", "water"),                               # CAS numbers
    ("CH4", "methane"), ("CO2", "carbon dioxide"), ("co2", "carbon dioxide"), ("H2S", "hydrogen sulfide"),
    ("C2H6", "ethane"), ("HF", "hydrogen fluoride"), ("NH3", "ammonia"), ("CH3OH", "methanol"),  # formulas
    ("butane", "n-butane"), ("isobutane", "isobutane"), ("iso-butane", "isobutane"),
    ("isopentane", "2-methylbutane"), ("R-134a", "1,1,1,2-tetrafluoroethane"), ("n-nonane", "nonane"),
    ("tetrachloromethane", "carbon tetrachloride"), ("2,2,4-trimethylpentane", "isooctane"),  # synonyms
    ("heavy water", "deuterium oxide"), ("Heavy-Water", "deuterium oxide"),
    ("toluene", "toluene"), ("1,2-dichloroethane", "1,2-dichloroethane"),        # rows beyond the two dozen
])
def test_spellings_find_their_row(spelling, name):
    assert table_name(spelling) == name


@pytest.mark.parametrize("spellings, name", [
    (["R32", "R-32", "r 32"], "difluoromethane"),            # the rows, which once came back as
    (["R125", "R-125"], "pentafluoroethane"),
    (["R13", "R-13"], "chlorotrifluoromethane"),
    (["R14", "R-14"], "tetrafluoromethane"),
    (["R115", "R-115"], "1-chloro-1,1,2,2,2-pentafluoroethane"),
    (["R116", "R-116"], "hexafluoroethane"),
    (["R134a", "R-134a", "R134A"], "1,1,1,2-tetrafluoroethane"),  # the isomer letters: CH2F-CF3, not CHF2-CHF2
    (["R134", "R-134"], "1,1,2,2-tetrafluoroethane"),
    (["R152a"], "1,1-difluoroethane"), (["R142b"], "1-chloro-1,1-difluoroethane"), (["R13B1"], "bromotrifluoromethane"),
    (["RC318", "RC-318"], "octafluorocyclobutane"), (["R1132a"], "1,1-difluoroethene"),
])
def test_refrigerant_numbers_are_synonyms(spellings, name):
    assert [table_name(spelling) for spelling in spellings] == [name] * len(spellings)


@needs_coolprop
def test_refrigerant_numbers_are_coolprops_for_the_same_compound():
    """Every refrigerant number CoolProp gives one of its fluids finds the row of that CAS number."""
    import CoolProp.CoolProp as CoolProp

    by_cas = {row.CAS: row.name for row in components.components()}
    checked = 0
    for fluid in CoolProp.get_global_param_string("FluidsList").split(","):
        cas = CoolProp.get_fluid_param_string(fluid, "CAS")
        if cas not in by_cas:
            continue
        for alias in [fluid, *CoolProp.get_fluid_param_string(fluid, "aliases").split(",")]:
            alias = alias.strip()
            if alias[:1] == "R" and alias[1:2].isdigit() and "(" not in alias:
                assert table_name(alias) == by_cas[cas], (fluid, alias)
                checked += 1
    assert checked > 40


def test_a_row_is_named_for_its_registry_number():
    """355-25-9 and its constants are n-perfluorobutane's; the appendix had called it by its branched isomer."""
    assert table_name("355-25-9") == table_name("perfluorobutane") == "decafluorobutane"
    with pytest.raises(UnknownComponentError):
        table_name("decafluoro-2-methylpropane")  # perfluoroisobutane, 354-92-7, which the table lacks


@pytest.mark.parametrize("spelling, marks", [
    ("ethanol", ["polar", "hydrogen-bonding"]), ("methanol", ["polar", "hydrogen-bonding"]),
    ("water", ["polar", "hydrogen-bonding"]), ("ammonia", ["polar", "hydrogen-bonding"]),
    ("acetic acid", ["polar", "hydrogen-bonding"]), ("methylamine", ["polar", "hydrogen-bonding"]),
    ("D2O", ["polar", "hydrogen-bonding"]),                     # its deuterium written as atoms of their own
    ("acetone", ["polar"]), ("dimethyl ether", ["polar"]),      # polar, but no hydrogen on N, O or F
    ("trimethylamine", []), ("toluene", []),                      # dipoles 0.6 and 0.4 debye, below 1.0
    ("R32", ["polar", "halocarbon"]), ("tetrafluoromethane", ["halocarbon"]),
    ("helium", ["quantum", "monatomic"]), ("hydrogen", ["quantum"]), ("argon", ["monatomic"]),
    ("methane", []), ("carbon dioxide", []),
])
def test_class_marks_come_from_the_data(spelling, marks):
    assert classes(spelling) == marks


@pytest.mark.parametrize("spelling, hints", [
    ("C4H10", ["several components", "n-butane", "isobutane"]),   # a formula of two rows names both
    ("C8H10", ["o-xylene", "m-xylene", "p-xylene", "ethylbenzene"]),
    ("methan", ["close matches: methane"]),
    ("isobutan", ["close matches: isobutane"]),
    ("qxzvkwj", ["no close match", "Mixture.from_chemicals", "components(word)"]),  # (the table holds uranium)
    ("methane" * 150_000, ["'methanemethanemethanemethanemethanemetha'…", "no close match"]),  # 1 MB: cut
    (" " * 10**6 + "methane", ["no component", "…"]),
    ("CH" * 500_000, ["no close match"]),                           # a formula of a million atoms
])
def test_wrong_spellings_say_what_to_write(spelling, hints):
    with pytest.raises(UnknownComponentError) as raised:
        table_name(spelling)
    assert isinstance(raised.value, KeyError)
    message = str(raised.value)
    assert all(hint in message for hint in hints), message
    assert len(message) < 500, "the message lists candidates, not the whole table"


@pytest.mark.parametrize("word, names", [
    ("xylene", {"o-xylene", "m-xylene", "p-xylene"}),
    ("74-82-8", {"methane"}),
    ("R-134", {"1,1,1,2-tetrafluoroethane", "1,1,2,2-tetrafluoroethane"}),
])
def test_components_finds_rows_by_a_word(word, names):
    found = components.components(word)
    assert names <= {row.name for row in found}
    key = folded(word)
    assert all(any(key in folded(s) for s in [row.name, row.CAS, row.formula,
                                              *components._BY_NAME[row.name]["synonyms"].split(";")])
               for row in found)
    assert word != "74-82-8" or len(found) == 1  # a CAS number is matched whole


def test_components_lists_every_row_once():
    rows = components.components()
    assert len(rows) > 1000
    longest = max(len(s) for row in rows for s in [row.name, *components._BY_NAME[row.name]["synonyms"].split(";")])
    assert longest <= LONGEST_SPELLING, "a name past it would never be found"
    assert len({row.name for row in rows}) == len(rows) == len({row.CAS for row in rows})
    assert [row.name for row in rows] == list(components.COMPONENTS)


@pytest.mark.parametrize("spelling, reason, monatomic", [
    ("hydrogen", "quantum", False), ("He", "quantum", True), ("neon", "quantum", True), ("D2", "quantum", False),
    ("water", "polar", False), ("ammonia", "polar", False), ("HF", "polar", False),
    ("methanol", None, False), ("ethanol", None, False),                  # the accuracy map covers them
    ("argon", None, True), ("Kr", None, True), ("xenon", None, True), ("methane", None, False),
])
def test_scope_marks(spelling, reason, monatomic):
    assert (not_for(spelling), is_monatomic(spelling)) == (reason, monatomic)


def test_monatomic_rows_have_the_heat_capacity_of_a_monatomic_gas():
    """No internal degrees of freedom: Cp = 5/2 R at every temperature, Cv = 3/2 R."""
    for name in (row.name for row in components.components() if is_monatomic(row.name)):
        Tmin, Tmax, coefficients = components.IDEAL_GAS_CP[name]
        assert coefficients == (2.5, 0.0, 0.0, 0.0, 0.0) and Tmin is None, name
        assert components.COMPONENTS[name][6] == pytest.approx(1.5 * R, abs=0.005), name


def test_every_row_is_physically_sound():
    """Boiling below the critical point, Zc between the values real fluids take, Cv above the
    translational 3/2 R."""
    for name, (Tc, Vc, Zc, omega, M, Tb, Cv) in components.COMPONENTS.items():
        assert 0.0 < Tb < Tc and Vc > 0.0 and M > 0.0 and 0.1 < Zc < 0.5 and -0.5 < omega < 1.5, name
        published_Cp = components._BY_NAME[name]["Cp_form"] != ""
        assert Cv > 1.5 * R - 0.005 if published_Cp else math.isnan(Cv), name  # no Cp: no Cv


def test_published_rows_are_unchanged():
    """The rows of the appendix and the worked example, against a copy kept beside the tests."""
    published = read_rows(PUBLISHED_COPY)
    table = {row["name"]: row for row in read_rows(components.TABLE)}
    assert len(published) == 24
    for row in published:
        assert {column: table[row["name"]][column] for column in row} == row
        assert table[row["name"]]["origin"] == "published"
    assert sum(row["origin"] == "published" for row in table.values()) == 24


@pytest.mark.parametrize("name", ["sulfur dioxide", "3-methylpentane", "cis-2-butene", "trans-2-butene"])
def test_rows_whose_polynomial_missed_take_trcs_correlation(name):
    """Left out while the appendix's polynomial was their only Cp; TRC's now, and from_names takes it."""
    gas = Mixture.from_names([name])
    assert type(gas.Cp_functions[0]) is TRCCp
    assert math.isfinite(gas.conductivity(400.0, [1.0], p=1e5))


@needs_coolprop
@pytest.mark.parametrize("name, fluid", [
    ("sulfur dioxide", "SulfurDioxide"), ("cis-2-butene", "cis-2-Butene"), ("trans-2-butene", "trans-2-Butene"),
])
def test_trc_rows_meet_coolprops_ideal_gas_heat_capacity(name, fluid):
    """Against the ideal part of CoolProp's reference equations of state, 250-600 K, within 2 % (the
    appendix's polynomial missed sulfur dioxide's by 5.5 % at 298 K and swapped the butenes')."""
    from conductivity_tools.heat_capacity import CoolPropCp

    Cp, reference = components.heat_capacity(name)[0], CoolPropCp(fluid)
    for T in (250.0, 298.15, 400.0, 600.0):
        assert Cp(T) == pytest.approx(reference(T), rel=0.02), T


def test_trc_form_is_continuous_vectorised_and_picklable():
    """Below a7 the y terms vanish; the value meets the one from above at a7, and arrays give the
    scalar values."""
    np = pytest.importorskip("numpy")
    Cp = components.heat_capacity("sulfur dioxide")[0]
    a7 = Cp.coefficients[7]
    assert Cp(a7 * (1 - 1e-9)) == pytest.approx(Cp(a7 * (1 + 1e-9)), rel=1e-6)
    T = np.array([0.5 * a7, a7, 298.15, 1000.0])
    assert Cp(T).tolist() == [Cp(float(t)) for t in T]
    assert pickle.loads(pickle.dumps(Cp)).coefficients == Cp.coefficients
    assert pickle.loads(pickle.dumps(Mixture.from_names(["sulfur dioxide"]))).Cp_functions[0](300.0) == Cp(300.0)


def test_every_row_has_a_heat_capacity_of_its_form():
    """from_names' Cp function is of the row's form, and Cv is Cp(300 K) - R of it (or at the nearest
    end of its range)."""
    forms = {"Poling": PolingCp, "TRC": TRCCp, "HEOS_fit": FittedCp, "Shomate": ShomateCp, "": NoPublishedCp}
    for row in components.components():
        Cp, span = components.heat_capacity(row.name)
        assert type(Cp) is forms[components._BY_NAME[row.name]["Cp_form"]], row.name
        if type(Cp) is NoPublishedCp:
            continue
        T = 300.0 if span is None else min(max(300.0, span[0]), span[1])
        if components._BY_NAME[row.name]["origin"] == "chemicals":  # the published rows' Cv is the appendix's
            assert components.COMPONENTS[row.name][6] == pytest.approx(Cp(T) - R, rel=1e-3, abs=0.05), row.name


def test_new_spellings_build_the_same_mixture():
    by_formula = Mixture.from_names(["CH4", "CO2"])
    by_name = Mixture.from_names(["methane", "carbon dioxide"])
    assert by_formula.names == ["methane", "carbon dioxide"]
    assert by_formula.conductivity(370.8, [0.755, 0.245], rho=6289.3) == \
        by_name.conductivity(370.8, [0.755, 0.245], rho=6289.3)


@pytest.mark.skipif(importlib.util.find_spec("chemicals") is None or importlib.util.find_spec("CoolProp") is None,
                    reason="the generator needs chemicals and CoolProp")
def test_committed_table_is_what_the_generator_writes():
    from validation import component_table

    text, _, dropped = component_table.table_text(component_table.TABLE)
    with open(component_table.TABLE, newline="") as table:  # the repository's copy
        assert table.read() == text, "run python -m validation.component_table and commit the table"
    with open(component_table.LEFT_OUT, newline="") as left_out:
        assert left_out.read() == component_table.left_out_text(dropped), "commit docs/components_left_out.csv"
