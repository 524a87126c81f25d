"""The component table's generator checks, held over every committed row: name, CAS number and
formula agree; the Cp correlation meets the sources its row names and the ideal-gas bounds; the
critical constants agree with themselves; refrigerant numbers follow ASHRAE 34's rule. And the
checks catch the faults they are for. Needs chemicals and CoolProp (the test extras hold them
through the `field` and `validation` extras); skipped without them."""
import importlib.util
import math

import pytest

from conductivity_tools import components
from conductivity_tools.constants import R

pytestmark = pytest.mark.skipif(
    importlib.util.find_spec("chemicals") is None or importlib.util.find_spec("CoolProp") is None,
    reason="the generator's checks need chemicals and CoolProp")


@pytest.fixture(scope="module")
def rows():
    return components._table()["_ROWS"]


@pytest.fixture(scope="module")
def coolprop():
    from validation import component_constants

    return component_constants.coolprop_fluids()


def test_every_rows_name_cas_and_formula_agree(rows):
    from validation import component_identity

    wrong = [sentence for row in rows for sentence in component_identity.mismatches(row)]
    wrong += [sentence for row in rows for sentence in component_identity.checked_synonyms(row)[1]]
    assert not wrong, "\n".join(wrong[:20])


@pytest.mark.parametrize("name, cas, formula, fault", [
    ("decafluoro-2-methylpropane", "355-25-9", "C4F10", "carbon skeleton"),   # the row the issue found
    ("2-methylbutane", "109-66-0", "C5H12", "carbon skeleton"),               # n-pentane's number
    ("methane", "74-84-0", "CH4", "formula"),                                 # ethane's number
    ("ethanol", "67-56-1", "CH4O", "chemicals' 64-17-5"),                     # methanol's number
])
def test_identity_check_catches_a_mislabelled_row(name, cas, formula, fault):
    from validation import component_identity

    found = component_identity.mismatches({"name": name, "CAS": cas, "formula": formula, "synonyms": ""})
    assert any(fault in sentence for sentence in found), found


def test_every_rows_heat_capacity_meets_its_named_sources_and_the_bounds(rows, coolprop):
    from validation import component_constants
    from validation.component_table import formula_counts

    for row in (row for row in rows if row["Cp_form"]):  # a row without a published Cp serves liquids only
        Cp, span = components.heat_capacity(row["name"])
        checked, slip = component_constants.heat_capacity_check(row["CAS"], row["Cp_form"], Cp, coolprop)
        assert slip is None and checked == row["Cp_check"], (row["name"], slip, checked)
        if span is not None and row["origin"] == "chemicals":
            atoms = sum(formula_counts(row["formula"]).values())
            assert component_constants.heat_capacity_bounds(Cp, *span, atoms) is None, row["name"]


def test_every_rows_critical_constants_agree_with_themselves(rows):
    """Zc against Pc Vc / (R Tc) of the row's own databank, within 5 % (published rows: as published)."""
    from chemicals import critical

    from validation import component_constants

    for row in rows:
        if row["origin"] != "chemicals" or row["Tc_source"] != row["Vc_source"]:
            continue
        Pc = critical.Pc(row["CAS"], method=row["Tc_source"]) if row["Tc_source"] in critical.Pc_methods(row["CAS"]) \
            else critical.Pc(row["CAS"])
        if Pc is not None:
            gap = component_constants.zc_gap(float(row["Tc"]), Pc, float(row["Vc"]), float(row["Zc"]))
            assert gap <= 0.05, (row["name"], gap)
        assert 0.0 < float(row["Tb"]) < float(row["Tc"]) and math.isfinite(float(row["omega"])), row["name"]


def test_refrigerant_rule_numbers_coolprops_halocarbons_and_no_two_rows_share_one(rows):
    """ASHRAE 34's methane- and ethane-series rule, isomer letters included, against CoolProp's
    aliases for every such fluid it has; and a number finds one row only."""
    from chemicals.identifiers import search_chemical

    from validation import refrigerants

    numbered = 0
    for cas, numbers in refrigerants.coolprop_numbers().items():
        try:
            smiles = search_chemical(cas).smiles
        except ValueError:
            continue
        rule = refrigerants.ashrae_number(smiles)
        if rule is not None:
            assert refrigerants.folded_number(rule) in {refrigerants.folded_number(n) for n in numbers}, (cas, rule)
            numbered += 1
    assert numbered >= 20  # CoolProp 8.1 has 24 such fluids
    owners = {}
    for row in rows:
        for spelling in row["synonyms"].split(";"):
            if spelling[:1] == "R" and spelling[1:2] in "-CE" and any(c.isdigit() for c in spelling):
                key = refrigerants.folded_number(spelling)
                assert owners.setdefault(key, row["name"]) == row["name"], (spelling, owners[key], row["name"])


def test_class_marks_follow_their_rules(rows):
    """polar from the dipole column and the 1.0 debye line; halocarbon and monatomic from the formula."""
    from conductivity_tools.spellings import formula_key

    for row in rows:
        elements = dict(formula_key(row["formula"]) or ())
        dipole = float(row["dipole"]) if row["dipole"] else None
        assert row["polar"] == ("" if dipole is None else "1" if dipole >= 1.0 else "0"), row["name"]
        assert (row["halocarbon"] == "1") == ("C" in elements and bool({"F", "Cl", "Br", "I"} & set(elements)))
        if row["monatomic"] == "1":
            assert float(row["Cv"]) == pytest.approx(1.5 * R, abs=0.005), row["name"]


def test_a_mislabelled_row_stops_the_generator_or_is_left_out():
    """Named by the appendix (as the perfluorobutane row was): no table is written. Named by TRC
    alone: that compound is left out, with why."""
    from validation import component_table

    wrong = {"name": "decafluoro-2-methylpropane", "CAS": "355-25-9", "formula": "C4F10", "synonyms": "perfluorobutane"}
    right = {"name": "decafluorobutane", "CAS": "355-25-9", "formula": "C4F10", "synonyms": "perfluorobutane"}
    with pytest.raises(SystemExit, match="carbon skeleton"):
        component_table.identity_checked([dict(right), dict(wrong, _named_by="appendix")])
    kept, dropped = component_table.identity_checked([dict(right), dict(wrong, _named_by="TRC")])
    assert [row["name"] for row in kept] == ["decafluorobutane"]
    assert [(name, cas) for name, cas, _ in dropped] == [("decafluoro-2-methylpropane", "355-25-9")]
