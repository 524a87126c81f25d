"""The component table: names as engineers write them, the scope marks, the published rows kept as
they were, and the committed table as its generator writes it."""
import csv
import importlib.util
import os

import pytest

from conductivity_tools import Mixture, components
from conductivity_tools.components import UnknownComponentError, is_monatomic, not_for, table_name
from conductivity_tools.constants import R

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
    ("toluene", "toluene"), ("1,2-dichloroethane", "1,2-dichloroethane"),        # rows beyond the two dozen
])
def test_spellings_find_their_row(spelling, name):
    assert table_name(spelling) == name


@pytest.mark.parametrize("spelling, hints", [
    ("C4H10", ["several components", "n-butane", "isobutane"]),   # a formula of two rows names both
    ("C8H10", ["o-xylene", "m-xylene", "p-xylene", "ethylbenzene"]),
    ("methan", ["close matches: methane"]),
    ("isobutan", ["close matches: isobutane"]),
    ("unobtainium", ["no close match", "Mixture.from_chemicals", "components(word)"]),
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
    assert {row.name for row in components.components(word)} == names


def test_components_lists_every_row_once():
    rows = components.components()
    assert len(rows) > 250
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
        assert Cv > 1.5 * R - 0.005, name


def test_published_rows_are_unchanged():
    """The rows of the appendix and the worked example, against a copy kept beside the tests."""
    published = read_rows(PUBLISHED_COPY)
    table = {row["name"]: row for row in read_rows(components.TABLE)}
    assert len(published) == 24
    for row in published:
        assert {column: table[row["name"]][column] for column in row} == row
        assert table[row["name"]]["origin"] == "published"
    assert sum(row["origin"] == "published" for row in table.values()) == 24


def test_new_spellings_build_the_same_mixture():
    by_formula = Mixture.from_names(["CH4", "CO2"])
    by_name = Mixture.from_names(["methane", "carbon dioxide"])
    assert by_formula.names == ["methane", "carbon dioxide"]
    assert by_formula.conductivity(370.8, [0.755, 0.245], rho=6289.3) == \
        by_name.conductivity(370.8, [0.755, 0.245], rho=6289.3)


@pytest.mark.skipif(importlib.util.find_spec("chemicals") is None, reason="the generator needs chemicals")
def test_committed_table_is_what_the_generator_writes():
    from validation import component_table

    text, _, _ = component_table.table_text(component_table.TABLE)
    with open(component_table.TABLE, newline="") as table:  # the repository's copy
        assert table.read() == text, "run python -m validation.component_table and commit the table"
