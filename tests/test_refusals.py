"""Where the committed map measures the method off by more than a factor of two, the companion refuses:
the refusals follow from the map's states (CoolProp's dedicated correlations), each refused state raises a
RefusedError naming the measured figure and the keyword, the keyword gives the number with a warning, and a
table follows the rule of its other refused states (it fails, naming the first)."""
import csv
import os
import pathlib
import warnings

import numpy as np
import pytest

from conductivity_tools import Mixture, RefusedError, ScopeWarning, limits, scope
from validation import ACCURACY, table_figures, table_refusals, table_sources


@pytest.fixture(scope="module")
def points():
    """The enlarged map's states: CoolProp's correlations, then the VDI fits that are not flagged."""
    return table_sources.states(ACCURACY)


def test_the_refusals_follow_from_the_committed_map(points, tmp_path):
    classes = table_figures.read(os.path.join(ACCURACY, "table_classes.csv"))
    made = tmp_path / "refusals.csv"
    table_figures.write(made, table_refusals.COLUMNS, table_refusals.refusal_rows(points, classes))
    assert made.read_text() == pathlib.Path(scope.REFUSALS).read_text()


@pytest.mark.parametrize("fluid, path, T_low, T_high", [
    ("helium", "gas", 250.0, 1e9), ("ammonia", "liquid", 0.0, 1e9), ("deuterium oxide", "liquid", 0.0, 1e9),
    ("water", "liquid", 0.0, 1e9)])
def test_the_map_reads_each_refused_group_off_by_more_than_two(points, fluid, path, T_low, T_high):
    """The map's own states (CoolProp's correlations), not the companion's refusal, show the factor of two."""
    ratios = [p["lambda_pr"] / p["lambda_correlation"] for p in points
              if p["fluid"] == fluid and p["path"] == path and T_low <= p["T_K"] <= T_high
              and table_refusals.measured(p) and p["reference"] == "CoolProp"]
    off = [r for r in ratios if r > 2.0 or r < 0.5]
    assert len(ratios) >= 14 and len(off) >= 0.9 * len(ratios)


@pytest.mark.parametrize("fluid", ["hydrogen chloride", "formamide"])
def test_a_liquid_the_vdi_fits_read_off_by_two_is_refused_and_none_of_its_states_within_half(points, fluid):
    """The VDI fits (validation.table_vdi), not CoolProp, measure these liquids: at least half of the
    states below half the fit, none of them within 50 % of it; the companion refuses every one."""
    states = [p for p in points if p["fluid"] == fluid and p["path"] == "liquid" and table_refusals.measured(p)]
    ratios = [p["lambda_pr"] / p["lambda_correlation"] for p in states]
    assert {p["reference"] for p in states} == {"VDI PPDS"} and len(ratios) >= table_refusals.MIN_STATES
    assert sum(r < 0.5 for r in ratios) >= 0.5 * len(ratios) and max(ratios) < 1.0 / 1.5
    mixture = Mixture.from_names([fluid])
    for p in states:
        with pytest.raises(RefusedError):
            quiet(mixture.conductivity, p["T_K"], [1.0], p=p["p_Pa"], phase="liquid")


def test_helium_at_200_K_is_measured_within_a_factor_of_two(points):
    ratios = [p["lambda_pr"] / p["lambda_correlation"] for p in points if p["fluid"] == "helium"
              and p["T_K"] == 200.0]
    assert ratios and all(0.5 < r < 2.0 for r in ratios)


def test_helium_is_refused_from_where_its_figure_stops_holding_it_and_no_state_within_50_percent(points):
    """Below the temperature from which every helium state reads off by more than twice (250 K: at 300 bar
    it reads 1.92 times at 240 K), the refusal starts where the figure told stops holding the map's states
    (twice it plus 3 points), but never at a state within 50 % of CoolProp's correlation: between the last
    temperature whose every state is held and the next, interpolated in log ratio on each pressure, the
    highest over them. A state a hair below the bound is answered, one at it refused."""
    bound = scope.refusal("7440-59-7", "helium", "gas").T_from
    gas = [p for p in points if p["fluid"] == "helium" and p["path"] == "gas" and 200.0 <= p["T_K"] <= 250.0]
    held = [p["T_K"] for p in gas if p["lambda_pr"] / p["lambda_correlation"]
            <= max(1.5, 1.0 + (2.0 * p["told_mean_abs"] + 3.0) / 100.0)]
    assert max(held) < bound < min({p["T_K"] for p in gas} - set(held))
    assert {p["T_K"] for p in gas} == {200.0, 210.0, 220.0, 230.0, 240.0, 250.0}  # measured every 10 K there
    CoolProp = pytest.importorskip("CoolProp.CoolProp")
    helium = Mixture.from_names(["helium"])
    for p in (1e5, 10e5, 50e5, 100e5, 300e5):
        forced, _ = quiet(helium.conductivity, bound, [1.0], p=p, accept_poor=True)
        assert forced / CoolProp.PropsSI("L", "T", bound, "P", p, "Helium") >= 1.5 - 1e-3
    for call in (helium.conductivity, helium.path, helium.evaluate):
        with pytest.raises(RefusedError, match=f"helium as a gas from {bound:.0f} K up: it reads"):
            quiet(call, bound if call is not helium.evaluate else [bound], [1.0], p=1e5)
        quiet(call, np.nextafter(bound, 0.0) if call is not helium.evaluate else [np.nextafter(bound, 0.0)],
              [1.0], p=1e5)


@pytest.mark.parametrize("T", [200.0, 205.0, 210.0])
@pytest.mark.parametrize("p", [1e5, 10e5])
def test_helium_below_its_bound_is_told_a_figure_that_holds_it(T, p):
    """At low density; denser helium reads off its moderate-density figure (13 % over 5-200 K) from
    200 K, where the map measures it at 1.23 to 1.34 times, too little to refuse."""
    CoolProp = pytest.importorskip("CoolProp.CoolProp")
    helium = Mixture.from_names(["helium"])
    route, _ = quiet(helium.path, T, [1.0], p=p)
    value, _ = quiet(helium.conductivity, T, [1.0], p=p)
    deviation = 100.0 * (value / CoolProp.PropsSI("L", "T", T, "P", p, "Helium") - 1.0)
    assert abs(deviation) <= 2.0 * route.mean_abs + 3.0 and "unmeasured at this T" not in route.figures_for


# (K, the least ratio to CoolProp's reference): over half again its reference from 220 K, twice from 233 K.
HELIUM_REFUSED = [(220.0, 1.5), (225.0, 1.5), (230.0, 1.5), (232.0, 1.5),
                  (233.0, 1.99), (235.0, 1.99), (240.0, 1.99), (245.0, 1.99), (249.0, 1.99)]


@pytest.mark.parametrize("T, ratio", HELIUM_REFUSED)
def test_helium_reading_far_off_its_reference_is_refused(T, ratio):
    CoolProp = pytest.importorskip("CoolProp.CoolProp")
    helium = Mixture.from_names(["helium"])
    forced, _ = quiet(helium.conductivity, T, [1.0], p=1e5, accept_poor=True)
    assert forced / CoolProp.PropsSI("L", "T", T, "P", 1e5, "Helium") > ratio
    with pytest.raises(RefusedError):
        quiet(helium.conductivity, T, [1.0], p=1e5)


def test_half_helium_is_where_the_measured_mixtures_read_below_half():
    with open(os.path.join(ACCURACY, "table_mixtures.csv"), newline="") as source:
        dense = [row for row in csv.DictReader(source)
                 if row["system"].startswith("helium-") and row["rule"] == "dense"]
    rich = [float(row["dev_pct"]) for row in dense if float(row["x"].split("/")[0]) >= limits.REFUSED_FRACTION]
    lean = [float(row["dev_pct"]) for row in dense if float(row["x"].split("/")[0]) < limits.REFUSED_FRACTION]
    assert len(rich) == 10 and sum(d < -50.0 for d in rich) >= 9
    assert sum(d < -50.0 for d in lean) < len(lean)


CASES = [  # (names, x, T in K, p in Pa, phase, refused, the measured figure the message quotes)
    (["helium"], [1.0], 300.0, 101325.0, "gas", True, "1.5 to 19 times"),
    (["helium"], [1.0], 200.0, 101325.0, "gas", False, None),
    (["ammonia"], [1.0], 250.0, 1e6, "liquid", True, "0.42 to 0.49 times"),
    (["ammonia"], [1.0], 450.0, 1e5, "gas", False, None),
    (["deuterium oxide"], [1.0], 300.0, 1e5, "liquid", True, "0.27 to 0.49 times"),
    (["water"], [1.0], 300.0, 1e5, "liquid", True, "0.25 to 0.51 times"),
    (["helium", "carbon dioxide"], [0.5, 0.5], 300.0, 101325.0, "gas", True, "makes up 50 % of the mixture"),
    (["helium", "carbon dioxide"], [0.25, 0.75], 300.0, 101325.0, "gas", False, None),
    (["methane", "helium"], [0.999, 0.001], 300.0, 5e6, "gas", False, None),
    (["helium"], [1.0], 5.3, 1e6, "gas", True, "in the near-critical band: it reads 0.88 to 3.6 times"),
    (["helium"], [1.0], 8.0, 1e5, "gas", False, None),  # low density at the same temperatures: answered
    (["methanol"], [1.0], 518.5, 1e7, "gas", True, "near the critical point: it reads 0.38 to 0.57 times"),
    (["methanol"], [1.0], 540.0, 50e5, "gas", False, None),  # the band above it: answered, with its figure
]


def quiet(call, *args, **kwargs):
    with warnings.catch_warnings(record=True) as given:
        warnings.simplefilter("always")
        value = call(*args, **kwargs)
    return value, [str(w.message) for w in given if issubclass(w.category, ScopeWarning)]


@pytest.mark.parametrize("names, x, T, p, phase, refused, figure", CASES)
def test_a_refused_state_names_its_figure_and_the_keyword(names, x, T, p, phase, refused, figure):
    mixture = Mixture.from_names(names)
    if not refused:
        quiet(mixture.conductivity, T, x, p=p, phase=phase)
        return
    for call in (mixture.conductivity, mixture.path):
        with pytest.raises(RefusedError, match="accept_poor=True") as raised:
            quiet(call, T, x, p=p, phase=phase)
        assert figure in str(raised.value) and isinstance(raised.value, ValueError)
    value, said = quiet(mixture.conductivity, T, x, p=p, phase=phase, accept_poor=True)
    assert any("accept_poor=True" in note and figure in note for note in said)
    rho = quiet(mixture.path, T, x, p=p, phase=phase, accept_poor=True)[0].rho
    assert quiet(mixture.conductivity, T, x, rho=rho, phase=phase, accept_poor=True)[0] == value


@pytest.mark.parametrize("names, x, phase, said, unsaid", [
    (["ethanol", "water"], [0.3, 0.7], "liquid", "water makes up 70 % of the mixture, and a mixture is refused where such "
     "components make up 50 % or more", "helium"),
    (["helium", "nitrogen"], [0.6, 0.4], "gas", "helium makes up 60 % of the mixture, and the map's measured "
     "mixtures of 50 % helium or more read below half", "helium-3"),
    (["helium-3", "carbon dioxide"], [0.6, 0.4], "gas", "helium-3 makes up 60 % of the mixture, and the map's measured "
     "mixtures of 50 % helium (helium-3's parent) or more", "nitrogen"),
])
def test_a_mixtures_refusal_names_only_what_it_holds(names, x, phase, said, unsaid):
    with pytest.raises(RefusedError) as raised:
        quiet(Mixture.from_names(names).conductivity, 300.0, x, p=1e5, phase=phase)
    assert said in str(raised.value) and unsaid not in str(raised.value)


def test_a_table_with_a_refused_state_fails_naming_the_first_and_the_keyword_gives_every_number():
    mixture = Mixture.from_names(["helium", "nitrogen"])
    T = np.array([200.0, 300.0, 400.0])
    with pytest.raises(RefusedError, match=r"2 of 3 states are refused; the first of them, at T = 300.0 K"):
        quiet(mixture.evaluate, T, [0.5, 0.5], p=101325.0)
    values, said = quiet(mixture.evaluate, T, [0.5, 0.5], p=101325.0, accept_poor=True)
    one_by_one = [quiet(mixture.conductivity, t, [0.5, 0.5], p=101325.0, accept_poor=True)[0] for t in T.tolist()]
    assert values.tolist() == one_by_one
    assert sum("2 of 3 states are given as asked (accept_poor=True)" in note for note in said) == 1


def test_the_keyword_takes_a_truth_value_only():
    with pytest.raises(TypeError, match="accept_poor must be True or False"):
        Mixture.from_names(["helium"]).conductivity(300.0, [1.0], p=1e5, accept_poor=1)
