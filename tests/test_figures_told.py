"""The figure path() tells for a state is one the committed map of the table's fluids (CoolProp's dedicated
correlations) confirms: the runtime figures follow from the map, a fluid's own figure is the mean of its
mapped states, a state outside the temperatures measured says so, a trace component moves neither the figure
nor the warnings, and over the map's answered states few are off by more than twice the figure plus 3 points."""
import os
import pathlib
import warnings

import pytest

from conductivity_tools import Mixture, RefusedError, Route, scope
from validation import ACCURACY, runtime_figures, table_figures, table_sources


@pytest.fixture(scope="module")
def points():
    return table_figures.read(os.path.join(ACCURACY, "table_points.csv"))


def quiet(call, *args, **kwargs):
    with warnings.catch_warnings(record=True) as given:
        warnings.simplefilter("always")
        value = call(*args, **kwargs)
    return value, [(w.category, str(w.message)) for w in given]


def test_the_runtime_figures_follow_from_the_committed_map(points, tmp_path):
    classes = table_figures.read(os.path.join(ACCURACY, "table_classes.csv"))
    made = tmp_path / "table_figures.csv"
    states = table_sources.states(ACCURACY)  # CoolProp's correlations and the VDI fits
    table_figures.write(made, runtime_figures.COLUMNS, runtime_figures.figure_rows(states, classes))
    assert made.read_text() == pathlib.Path(scope.TABLE_FIGURES).read_text()


CASES = [  # (fluid, phase, T in K, p in Pa, the region note owed): states a user tries, beside the map's measurement
    ("ethanol", "gas", 489.0, 1e5, None), ("ethanol", "gas", 540.0, 10e5, None),  # vapour, 1 atm and 10 bar
    ("ethanol", "gas", 540.0, 75e5, "near-critical band"), ("ethanol", "gas", 540.0, 100e5, "near-critical band"),
    ("methanol", "gas", 540.0, 50e5, "near-critical band"),
    ("1,1-difluoroethane", "gas", 394.0, 50e5, "near-critical band"),  # R152a
    ("1,1-difluoroethane", "gas", 434.0, 50e5, "near-critical band"), ("toluene", "liquid", 400.0, 100e5, None),
    ("n-heptane", "gas", 595.0, 50e5, "near-critical band"), ("hydrogen", "gas", 300.0, 1e5, None),
]


@pytest.mark.parametrize("fluid, phase, T, p, note", CASES)
def test_the_figure_told_holds_the_maps_measurement_within_twice_plus_3(points, fluid, phase, T, p, note):
    near = [pt for pt in points if pt["fluid"] == fluid and pt["path"] == phase and table_figures.answered(pt, "pr")]
    point = min(near, key=lambda pt: (abs(pt["T_K"] - T) / T + abs(pt["p_Pa"] - p) / p))
    route, said = quiet(Mixture.from_names([fluid]).path, point["T_K"], [1.0], p=point["p_Pa"], phase=phase)
    measured = table_figures.deviation_pct(point, "pr")
    assert abs(measured) <= 2.0 * route.mean_abs + 3.0, (route, measured)
    assert route.figures_for.startswith(f"{fluid}'s own figures") and "Peng-Robinson" in route.figures_for
    regional = [text for _, text in said if "near-critical band" in text or "near the critical point" in text]
    assert (note is None and not regional) or (note is not None and any(note in text for text in regional))


def test_a_fluids_own_figure_is_the_mean_of_its_mapped_states_in_the_region(points):
    route, _ = quiet(Mixture.from_names(["ethanol"]).path, 540.0, [1.0], p=75e5)
    constants = {row["name"]: row for row in table_figures.read(os.path.join(ACCURACY, "table_classes.csv"))}
    same = [pt for pt in points if pt["fluid"] == "ethanol" and pt["path"] == "gas" and table_figures.answered(pt, "pr")
            and runtime_figures.runtime_region(pt, "pr", constants) == route.region]
    assert route.region == "near-critical band" and len(same) > 5
    deviations = [table_figures.deviation_pct(pt, "pr") for pt in same]
    assert route.mean_abs == pytest.approx(sum(abs(d) for d in deviations) / len(deviations), abs=0.006)
    assert route.bias == pytest.approx(sum(deviations) / len(deviations), abs=0.006)
    densities = [100.0 * (pt["rho_pr"] / pt["rho_ref"] - 1.0) for pt in same]
    assert route.density_bias == pytest.approx(sum(densities) / len(densities), abs=0.006)
    assert route.density_mean_abs == pytest.approx(sum(abs(d) for d in densities) / len(densities), abs=0.006)
    given, _ = quiet(Mixture.from_names(["ethanol"]).path, 540.0, [1.0], rho=route.rho)
    assert (given.density_bias, given.density_mean_abs) == (0.0, 0.0) and "at the density given" in given.figures_for


def test_a_component_off_the_map_takes_its_class_and_a_state_outside_the_measured_temperatures_says_so():
    route, _ = quiet(Mixture.from_names(["1,1,1,2-tetrachloroethane"]).path, 600.0, [1.0], p=1e5)
    assert route.figures_for.startswith("the class halocarbon (gas, Peng-Robinson density")
    assert "measured compounds there" in route.figures_for
    route, _ = quiet(Mixture.from_names(["carbon tetrachloride"]).path, 600.0, [1.0], p=1e5)  # a VDI fit
    assert route.figures_for.startswith("carbon tetrachloride's own figures (gas, Peng-Robinson density")
    route, _ = quiet(Mixture.from_names(["methane"]).path, 1000.0, [1.0], p=1e5)
    constants = {row["name"]: row for row in table_figures.read(os.path.join(ACCURACY, "table_classes.csv"))}
    measured = [pt["T_K"] for pt in table_sources.states(ACCURACY) if pt["fluid"] == "methane" and pt["path"] == "gas"
                and table_figures.answered(pt, "pr") and runtime_figures.runtime_region(pt, "pr", constants)
                == route.region]  # CoolProp's grid from 0.95 Tc, the VDI fit's from Tb + 10 K
    assert f"unmeasured at this T (measured over {min(measured):.0f}-{max(measured):.0f} K)" in route.figures_for
    assert (route.measured_T_min, route.measured_T_max) == (round(min(measured), 1), round(max(measured), 1))


def test_the_route_figures_are_floats_in_per_cent():
    hints = Route.__annotations__
    assert all(hints[name] in (float, "float") for name in ("bias", "mean_abs", "p90_abs", "measured_T_min",
                                                           "measured_T_max", "density_bias", "density_mean_abs"))
    route, _ = quiet(Mixture.from_names(["methane"]).path, 300.0, [1.0], p=1e5)
    assert " %, mean_abs=" in repr(route) and " %, p90_abs=" in repr(route) and route.p90_abs >= route.mean_abs


@pytest.mark.parametrize("trace", ["nitrogen", "helium", "carbon dioxide"])
def test_a_trace_component_moves_neither_the_figure_nor_the_warnings(trace):
    without = Mixture.from_names(["methane", "ethane", "propane"])
    with_trace = Mixture.from_names(["methane", "ethane", "propane", trace])
    route, said = quiet(without.path, 300.0, [0.8, 0.15, 0.05], p=50e5)
    traced, said_traced = quiet(with_trace.path, 300.0, [0.8, 0.15, 0.0499, 0.0001], p=50e5)
    # Rounded to 0.01 %, and a monatomic trace carries the dense rule's loss in its pairs, 4 x (1 - x) of 33.5 %.
    moved = 0.011 + 4.0 * 0.0001 * scope.monatomic_pair_loss().mean_abs
    assert (traced.bias, traced.mean_abs, traced.p90_abs) == pytest.approx((route.bias, route.mean_abs,
                                                                           route.p90_abs), abs=moved)
    assert traced.figures_for == route.figures_for and said_traced == said
    T = [300.0, 310.0]
    table, told = quiet(without.evaluate, T, [0.8, 0.15, 0.05], p=50e5, columns=True)
    table_traced, told_traced = quiet(with_trace.evaluate, T, [0.8, 0.15, 0.0499, 0.0001], p=50e5, columns=True)
    assert told_traced == told and table_traced.figures_for.tolist() == table.figures_for.tolist()


@pytest.fixture(scope="module")
def told(points):
    """(point, the Route path() tells there) of the map's answered states on the default route that
    the companion does not refuse, as a user calls them (Peng-Robinson density, the phase asked)."""
    mixtures, found = {}, []
    for point in points:
        if not table_figures.answered(point, "pr"):
            continue
        mixture = mixtures.setdefault(point["fluid"], Mixture.from_names([point["fluid"]]))
        try:
            route, _ = quiet(mixture.path, point["T_K"], [1.0], p=point["p_Pa"], phase=point["path"])
        except RefusedError:
            continue
        found.append((point, route))
    return found


def test_few_answered_map_states_are_off_by_more_than_twice_the_figure_told(told):
    off, total = 0, 0
    for point, route in told:
        total += 1
        off += abs(table_figures.deviation_pct(point, "pr")) > 2.0 * route.mean_abs + 3.0
    assert total > 5000 and off / total <= 0.02  # the figures of the former map: 9.2 % (table_headline.csv)


ADVICE = [  # (names, x, T in K, p in Pa, whether the monatomic note is owed, whether it advises the low-pressure rule)
    (["nitrogen", "oxygen", "argon"], [0.7812, 0.2096, 0.0092], 300.0, 101325.0, False, False),  # dry air
    (["benzene", "argon"], [0.5, 0.5], 400.0, 101325.0, True, True),  # the map's measured pair: 2.3 % on that rule
    (["helium", "carbon dioxide"], [0.25, 0.75], 300.0, 101325.0, True, False),  # that rule reads helium pairs high
    (["nitrogen", "oxygen", "argon"], [0.5, 0.2, 0.3], 300.0, 101325.0, True, False),  # three present: it refuses
]


@pytest.mark.parametrize("names, x, T, p, owed, advised", ADVICE)
def test_the_monatomic_note_where_its_effect_matters_and_advice_that_answers(names, x, T, p, owed, advised):
    mixture = Mixture.from_names(names)
    _, said = quiet(mixture.conductivity, T, x, p=p)
    notes = [text for _, text in said if "reads low on the dense rule" in text]
    assert bool(notes) == owed and any("gas_rule='low-pressure'" in text for text in notes) == advised
    if advised:  # the advice answers the state
        quiet(mixture.conductivity, T, x, p=p, gas_rule="low-pressure")


@pytest.mark.parametrize("names, x, T, p", [
    (["ethanol"], [1.0], 540.0, 75e5),  # the near-critical band
    (["methane", "ethane"], [0.5, 0.5], 260.0, 70e5),
])
def test_the_region_warning_quotes_the_figure_path_states_on_the_route_taken(names, x, T, p):
    mixture = Mixture.from_names(names)
    for how in ({"p": p}, {"rho": quiet(mixture.path, T, x, p=p)[0].rho}):
        route, said = quiet(mixture.path, T, x, **how)
        _, said_by_value = quiet(mixture.conductivity, T, x, **how)
        _, said_by_table = quiet(mixture.evaluate, [T, T], x, **how)
        regional = [text for _, text in said if route.region in text]
        assert route.region in ("near-critical", "near-critical band") and len(regional) == 1
        assert f"{route.figures_for.split(';')[0]} {route.mean_abs:.1f} % off" in regional[0]
        assert said_by_value == said
        assert any(f"{route.mean_abs:.1f} % off" in text for _, text in said_by_table if route.region in text)


def test_the_figure_told_for_measured_mixtures_holds_their_measurements():
    """Measured mixtures of the map (docs/accuracy/mixture_points.csv: methane-CO2, benzene-n-hexane,
    methanol-n-hexane, benzene-argon), each at its measured density: the figure path() tells holds the
    deviation from the measurement within twice plus 3 points; with argon present the dense rule's
    measured loss in its pairs is in the figure (the weighted pure figures alone are near 2 %)."""
    import csv

    with open(os.path.join(ACCURACY, "mixture_points.csv"), newline="") as source:
        rows = [row for row in csv.DictReader(source) if ";" in row["components"]]
    off, mixtures = [], {}
    for row in rows:
        names = row["components"].split(";")
        mixture = mixtures.setdefault(row["components"], Mixture.from_names(names))
        x, T, rho = [float(v) for v in row["x"].split(";")], float(row["T_K"]), float(row["rho_molm3"])
        route, _ = quiet(mixture.path, T, x, rho=rho)
        value, _ = quiet(mixture.conductivity, T, x, rho=rho)
        deviation = 100.0 * (value / float(row["lambda_measured"]) - 1.0)
        if abs(deviation) > 2.0 * route.mean_abs + 3.0:
            off.append((row["system"], row["composition"], deviation, route.mean_abs))
        if "Argon" in names:
            assert route.mean_abs > 20.0 and "monatomic gas" in route.figures_for
    assert len(rows) > 150 and len(off) <= 0.02 * len(rows), off


def test_the_measured_mixture_figures_follow_from_the_committed_map(tmp_path):
    """conductivity_tools/accuracy_figures.csv, the monatomic pairs' loss included, is what
    python -m validation.scope_figures writes from docs/accuracy (it reads CAS numbers from CoolProp)."""
    pytest.importorskip("CoolProp")
    from validation import scope_figures

    made = tmp_path / "accuracy_figures.csv"
    scope_figures.write(str(made))
    assert made.read_text() == pathlib.Path(scope.FIGURES).read_text()
    loss = scope.monatomic_pair_loss()
    assert loss.states == 3 and -40.0 < loss.bias < -25.0  # benzene-argon beyond its pure ends, measured


def test_the_told_bias_has_the_sign_of_the_maps_measured_mean_in_every_mapped_group(told):
    """Per fluid, phase and region told, over the map's answered states on the default route: the mean bias
    path() tells and the mean deviation measured have one sign (a sign convention or a lookup of another
    row's figure fails this); means within half a point of zero are noise."""
    groups = {}
    for point, route in told:
        told_bias, measured = groups.setdefault((point["fluid"], point["path"], route.region), ([], []))
        told_bias.append(route.bias)
        measured.append(table_figures.deviation_pct(point, "pr"))
    wrong = [(key, sum(m) / len(m), sum(t) / len(t)) for key, (t, m) in groups.items()
             if abs(sum(m) / len(m)) > 0.5 and (sum(m) / len(m)) * (sum(t) / len(t)) < 0.0]
    assert len(groups) > 200 and not wrong, wrong


def test_a_class_tells_a_bias_only_where_its_mapped_fluids_read_one_way():
    """A component off the map is told its class's figure; where the class's mapped fluids read high and low
    in the region, the sign a fluid off the map reads is unknown and no bias is told (R32's liquid read -21 to
    -23 % against CoolProp and was told R123's +13 %)."""
    figures = scope._table_figures()[0]
    fluids = {}
    for (kind, name, path, route, region), figure in figures.items():
        if kind == "fluid" and figure.label.startswith(f"{name}'s own"):
            fluids.setdefault((path, route, region), {})[name] = figure.bias
    told = 0
    for (kind, name, path, route, region), figure in figures.items():
        if kind != "class" or figure.bias == 0.0:
            continue
        members = [bias for fluid, bias in fluids.get((path, route, region), {}).items()
                   if scope._table_figures()[1].get(fluid) == name]
        assert members and all(bias * figure.bias > 0.0 for bias in members), (name, path, route, region)
        told += 1
    assert told > 10
    CoolProp = pytest.importorskip("CoolProp.CoolProp")
    r32 = Mixture.from_names(["R32"])
    for T in (240.0, 260.0, 280.0):
        p = 2.0 * CoolProp.PropsSI("P", "T", T, "Q", 0, "R32")
        route, _ = quiet(r32.path, T, [1.0], p=p, phase="liquid")
        value, _ = quiet(r32.conductivity, T, [1.0], p=p, phase="liquid")
        deviation = 100.0 * (value / CoolProp.PropsSI("L", "T", T, "P", p, "R32") - 1.0)
        # Measured itself now (CoolProp's correlation and the VDI fit): its own figure, of the sign it reads.
        assert route.bias * deviation > 0.0 and route.figures_for.startswith("difluoromethane's own figures")


# Pairs of a polyatomic gas and a monatomic one at 1 bar: (names, CoolProp's fluids, normal boiling points in K).
MONATOMIC_PAIRS = [
    (["nitrogen", "argon"], ["Nitrogen", "Argon"], [77.36, 87.3]),
    (["methane", "argon"], ["Methane", "Argon"], [111.67, 87.3]),
    (["carbon dioxide", "argon"], ["CarbonDioxide", "Argon"], [194.7, 87.3]),
    (["propane", "argon"], ["Propane", "Argon"], [231.0, 87.3]),
    (["ethane", "xenon"], ["Ethane", "Xenon"], [184.6, 165.0]),
    (["argon", "xenon"], ["Argon", "Xenon"], [87.3, 165.0]),
]


def _lindsay_bromley(fluids, Tb, T, x):
    """Lindsay and Bromley's rule (chemicals) over CoolProp's reference conductivities and viscosities of the
    pure gases at 1 bar: a computed reference, independent of this library's rules."""
    CoolProp = pytest.importorskip("CoolProp.CoolProp")
    rules = pytest.importorskip("chemicals.thermal_conductivity")
    k = [CoolProp.PropsSI("L", "T", T, "P", 1e5, fluid) for fluid in fluids]
    mu = [CoolProp.PropsSI("V", "T", T, "P", 1e5, fluid) for fluid in fluids]
    M = [1000.0 * CoolProp.PropsSI("M", fluid) for fluid in fluids]
    return rules.Lindsay_Bromley(T, x, k, mu, Tb, M)


@pytest.mark.parametrize("names, fluids, Tb", MONATOMIC_PAIRS)
def test_a_pair_with_a_monatomic_gas_is_told_what_it_loses(names, fluids, Tb):
    """The figure holds the pair's deviation from Lindsay-Bromley within twice plus 3 points; the loss in it is
    within a factor of two of the difference of the dense and low-pressure rules (which the map measures within
    2.3 % on benzene-argon), and two monatomic gases, which lose nothing, are told no loss and no note."""
    mixture = Mixture.from_names(names)
    for T in (300.0, 400.0, 600.0):
        for monatomic in (0.25, 0.5, 0.75):
            x = [1.0 - monatomic, monatomic]
            route, said = quiet(mixture.path, T, x, p=1e5)
            value, _ = quiet(mixture.conductivity, T, x, p=1e5)
            deviation = 100.0 * (value / _lindsay_bromley(fluids, Tb, T, x) - 1.0)
            assert abs(deviation) <= 2.0 * route.mean_abs + 3.0, (T, x, deviation, route.mean_abs)
            loss = scope.state_figure(route.region, "pr", mixture.cas, names, x).monatomic_loss
            low_pressure, _ = quiet(mixture.conductivity, T, x, p=1e5, gas_rule="low-pressure")
            difference = 100.0 * (1.0 - value / low_pressure)
            notes = [text for _, text in said if "reads low on the dense rule" in text]
            if names == ["argon", "xenon"]:
                pure = [quiet(Mixture.from_names([name]).path, T, [1.0], p=1e5)[0].mean_abs for name in names]
                assert loss == 0.0 and not notes
                assert route.mean_abs == pytest.approx(x[0] * pure[0] + x[1] * pure[1], abs=0.01)
            else:
                assert difference / 2.0 <= loss <= 2.0 * difference, (T, x, loss, difference)
                assert len(notes) == 1


@pytest.mark.parametrize("names, x, T, p", [
    (["nitrogen", "argon"], [0.5, 0.5], 400.0, 1e5), (["methane", "argon"], [0.3, 0.7], 300.0, 1e5),
    (["benzene", "argon"], [0.25, 0.75], 400.0, 101325.0), (["nitrogen", "oxygen", "argon"], [0.5, 0.2, 0.3], 300.0, 1e5),
    (["helium", "carbon dioxide"], [0.25, 0.75], 300.0, 101325.0), (["methane", "argon"], [0.5, 0.5], 250.0, 50e5),
])
def test_the_monatomic_warning_quotes_the_figure_path_tells(names, x, T, p):
    mixture = Mixture.from_names(names)
    route, said = quiet(mixture.path, T, x, p=p)
    _, said_by_value = quiet(mixture.conductivity, T, x, p=p)
    _, said_at_density = quiet(mixture.conductivity, T, x, rho=route.rho)
    at_density, _ = quiet(mixture.path, T, x, rho=route.rho)
    notes = [text for _, text in said if "reads low on the dense rule" in text]
    assert len(notes) == 1 and f"{route.mean_abs:.1f} % off on average" in notes[0]
    assert all(other not in notes[0] + route.figures_for for other in ("benzene", "argon", "helium")
               if other not in names)  # it names what the mixture holds
    assert said_by_value == said
    assert any(f"{at_density.mean_abs:.1f} % off on average" in text for _, text in said_at_density
               if "reads low on the dense rule" in text)


FIGURE_CASES = [  # (names, x, T in K, p in Pa, phase): states whose warnings quote a figure
    (["helium"], [1.0], 100.0, 1e5, "gas"), (["hydrogen"], [1.0], 300.0, 1e5, "gas"),
    (["water"], [1.0], 700.0, 1e5, "gas"), (["methane"], [1.0], 150.0, 1e6, "liquid"),
    (["propane", "n-butane"], [0.3, 0.7], 250.0, 1e6, "liquid"), (["ethanol"], [1.0], 540.0, 75e5, "gas"),
    (["methane", "hydrogen"], [0.9, 0.1], 300.0, 1e5, "gas"), (["nitrogen", "argon"], [0.5, 0.5], 400.0, 1e5, "gas"),
    (["methane", "ethane"], [0.8, 0.2], 220.0, 50e5, "gas"), (["helium", "nitrogen"], [0.3, 0.7], 300.0, 1e5, "gas"),
]


@pytest.mark.parametrize("names, x, T, p, phase", FIGURE_CASES)
def test_no_warning_quotes_a_figure_other_than_the_one_path_tells(names, x, T, p, phase):
    import re

    mixture = Mixture.from_names(names)
    route, said = quiet(mixture.path, T, x, p=p, phase=phase)
    for call in (mixture.path, mixture.conductivity):
        for _ in range(2):  # the second call's words are the ones kept for these facts
            _, told = quiet(call, T, x, p=p, phase=phase)
            quoted = [float(v) for _, text in told for v in re.findall(r"([\d.]+) % off on average", text)]
            assert quoted and all(v == float(f"{route.mean_abs:.1f}") for v in quoted), (told, route.mean_abs)
    other = [x[0] + 0.05, x[1] - 0.05] if len(x) == 2 else None  # the words kept for one composition: not another's
    if other is not None:
        route, _ = quiet(mixture.path, T, other, p=p, phase=phase)
        _, told = quiet(mixture.conductivity, T, other, p=p, phase=phase)
        quoted = [float(v) for _, text in told for v in re.findall(r"([\d.]+) % off on average", text)]
        assert all(v == float(f"{route.mean_abs:.1f}") for v in quoted), (told, route.mean_abs)


@pytest.mark.parametrize("partner, fluid, Tb", [("carbon dioxide", "CarbonDioxide", 194.7), ("methane", "Methane", 111.67),
                                                ("nitrogen", "Nitrogen", 77.36), ("propane", "Propane", 231.0)])
def test_a_helium_pair_below_the_refused_fraction_is_told_within_a_factor_of_two_of_what_it_reads(partner, fluid, Tb):
    """Helium pairs lose more than their internal part on the dense rule (its translational mixing too), and the
    low-pressure rule reads them high: against Lindsay-Bromley over CoolProp's pure gases, the figure holds."""
    mixture = Mixture.from_names(["helium", partner])
    for helium in (0.1, 0.25, 0.4):
        x = [helium, 1.0 - helium]
        route, _ = quiet(mixture.path, 300.0, x, p=1e5)
        value, _ = quiet(mixture.conductivity, 300.0, x, p=1e5)
        deviation = abs(100.0 * (value / _lindsay_bromley(["Helium", fluid], [4.22, Tb], 300.0, x) - 1.0))
        assert deviation / 2.0 - 3.0 <= route.mean_abs <= 2.0 * deviation + 3.0, (x, deviation, route.mean_abs)


@pytest.fixture(scope="module")
def vdi_states():
    """The VDI fits' states that make figures (the flagged fits apart), validation.table_vdi."""
    return [point for point in table_sources.states(ACCURACY) if point["reference"] == "VDI PPDS"]


def test_the_figure_told_holds_the_vdi_fits_of_every_table_compound_that_has_one(vdi_states):
    """Over every table compound with a VDI PPDS fit, as a user calls it (Peng-Robinson density, the phase
    asked): at most 2 % of states off by more than twice the figure told plus 3 points (a refusal is
    honest), no compound-phase group over twice its figure, 5-15 % of answered states outside the p90
    told; refusals at most 5 % of the states, each on a state the fit reads off by 1.5 times or more."""
    mixtures, groups, refused = {}, {}, []
    off = outside = answered = 0
    for point in vdi_states:
        mixture = mixtures.setdefault(point["fluid"], Mixture.from_names([point["fluid"]]))
        try:
            route, _ = quiet(mixture.path, point["T_K"], [1.0], p=point["p_Pa"], phase=point["path"])
        except RefusedError:
            refused.append(point["lambda_pr"] / point["lambda_correlation"])
            continue
        except ValueError:  # a liquid below its ideal-gas Cp range: no number, and none told
            continue
        deviation = table_figures.deviation_pct(point, "pr")
        answered += 1
        off += abs(deviation) > 2.0 * route.mean_abs + 3.0
        outside += abs(deviation) > route.p90_abs
        groups.setdefault((point["fluid"], point["path"]), []).append((abs(deviation), route.mean_abs))
    total = answered + len(refused)
    over = [group for group, pairs in groups.items() if sum(d for d, _ in pairs) > 2.0 * sum(f for _, f in pairs)]
    assert total > 2500 and len(groups) > 400
    assert off / total <= 0.02 and over == []
    assert 0.05 <= outside / answered <= 0.15
    assert len(refused) <= 0.05 * total and all(r < 1.0 / 1.5 or r > 1.5 for r in refused)
