"""The map's second reference, the VDI Heat Atlas PPDS fits of measured conductivity in chemicals
(docs/accuracy/table_vdi_*, validation.table_vdi), follows from its committed inputs: every library
value is the installed library's for the table's constants, the state's Cv and the route's density;
the Peng-Robinson densities are the independent transcription's; the grid follows its stated
rules; the fits' values are chemicals'; the map holds every table compound with a fit; a flagged fit
is beyond the stated factor of every other source; and the enlarged map's figures and its
leave-one-compound-out test follow from the points."""
import math
import os
import pathlib

import pytest

from helpers import densities_unlike_the_transcription, library_values_unlike_the_installed
from validation import ACCURACY, runtime_figures, table_enlarged, table_figures, table_map, table_refusals
from validation import table_sources, table_vdi

SAMPLE_EVERY = 7  # states whose Peng-Robinson density is solved again


@pytest.fixture(scope="module")
def classes():
    return table_figures.read(os.path.join(ACCURACY, "table_classes.csv"))


@pytest.fixture(scope="module")
def constants(classes):
    return {row["name"]: row for row in classes}


@pytest.fixture(scope="module")
def vdi():
    return table_figures.read(os.path.join(ACCURACY, "table_vdi_points.csv"))


@pytest.fixture(scope="module")
def flags():
    return table_sources.read_flags(ACCURACY)


def test_every_vdi_library_value_is_the_installed_librarys(vdi, constants):
    differing = library_values_unlike_the_installed(vdi, constants, table_figures.ROUTES)
    assert differing == [] and len(vdi) > 2500


def test_the_vdi_peng_robinson_densities_are_the_transcriptions(vdi, constants):
    assert densities_unlike_the_transcription(vdi[::SAMPLE_EVERY], constants) == []


def test_the_grid_follows_its_rules(vdi, constants):
    """Gas at 1 bar from Tb + 10 K to min(700 K, 2.5 Tc); liquid from max(Tm + 5 K, 0.45 Tc) to 0.85 Tc
    at 1.5 times the Lee-Kesler vapour pressure, as many temperatures as stated where the fit is above zero."""
    pytest.importorskip("chemicals")
    wrong = []
    for fluid in table_figures.fluids_in_order(vdi):
        row = constants[fluid]
        expected = [(path, T, p) for path, T, p in table_vdi.grid(dict(row, CAS=row["CAS"]))]
        found = [(point["path"], point["T_K"], point["p_Pa"]) for point in vdi if point["fluid"] == fluid]
        if not set(found) <= set(expected):
            wrong.append(fluid)
        gas = [T for path, T, _ in found if path == "gas"]
        if gas and not (row["Tb"] + 10.0 - 1e-9 <= min(gas) and max(gas) <= min(700.0, 2.5 * row["Tc"]) + 1e-9):
            wrong.append(fluid)
        liquid = [(T, p) for path, T, p in found if path == "liquid"]
        if any(not 0.45 * row["Tc"] - 1e-9 <= T <= 0.85 * row["Tc"] + 1e-9 for T, _ in liquid):
            wrong.append(fluid)
    assert wrong == []
    assert {point["p_Pa"] for point in vdi if point["path"] == "gas"} == {1e5}


def test_the_fits_are_chemicals_and_the_map_holds_every_table_compound_with_one(vdi, classes):
    pytest.importorskip("chemicals")
    fits = table_vdi.fits()
    expected = [row["name"] for row in classes if row["CAS"] in fits and row["CAS"] not in table_vdi.LEFT_OUT
                and any(path in fits[row["CAS"]] and table_vdi.polynomial(fits[row["CAS"]][path], T) > 0.0
                        for path, T, _ in table_vdi.grid(row))]  # a grid with a state the fit reaches
    assert table_figures.fluids_in_order(vdi) == expected and len(expected) > 200
    cas = {row["name"]: row["CAS"] for row in classes}
    for point in vdi[::13]:
        value = table_vdi.polynomial(fits[cas[point["fluid"]]][point["path"]], point["T_K"])
        # to the last bits but one: chemicals' tables are read by pandas, whose float parsing of the
        # coefficients differs in the last bit between the releases each interpreter installs
        assert value == pytest.approx(point["lambda_correlation"], rel=1e-13) and value > 0.0
    assert "dinitrogen tetroxide" not in {point["fluid"] for point in vdi}


@pytest.mark.parametrize("fluid, path, is_flagged", [
    ("carbonyl sulfide", "liquid", 1),  # the fit reads a quarter of every estimate
    ("hydrogen iodide", "liquid", 1),
    ("ethanol", "liquid", 0), ("formamide", "liquid", 0), ("hydrogen chloride", "liquid", 0),
    ("difluoromethane", "gas", 0),
])
def test_a_fit_is_flagged_where_it_lies_beyond_the_factor_of_every_other_source(vdi, classes, flags, fluid, path,
                                                                                 is_flagged):
    """Recomputed from CoolProp and thermo's methods: the committed flag and its rule."""
    pytest.importorskip("thermo")
    pytest.importorskip("CoolProp")
    committed = next(row for row in flags if (row["fluid"], row["path"]) == (fluid, path))
    row = dict(next(r for r in classes if r["name"] == fluid))
    row["coolprop"] = row["coolprop"] or ""
    found = table_vdi.flag_row(row, [point for point in vdi if (point["fluid"], point["path"]) == (fluid, path)])
    assert found["flagged"] == committed["flagged"] == is_flagged
    assert found["sources"] == committed["sources"] and "Perry's" not in found["sources"]
    assert (abs(math.log(found["ratio_nearest"])) > math.log(table_vdi.FLAG_FACTOR)) == bool(is_flagged)


def test_a_flagged_fit_makes_no_figure_and_no_refusal(flags):
    states = table_sources.states(ACCURACY)
    flagged = table_sources.flagged(flags)
    assert flagged and not {(point["fluid"], point["path"]) for point in states
                            if point["reference"] == "VDI PPDS"} & flagged
    refused = {(row["fluid"], row["path"]) for row in table_refusals.refusal_rows(
        states, table_figures.read(os.path.join(ACCURACY, "table_classes.csv")))}
    assert not refused & flagged


@pytest.fixture(scope="module")
def enlarged(classes):
    return table_map.enlarged_tables(ACCURACY, classes)


@pytest.mark.parametrize("name", ["table_enlarged_leave_one_out.csv", "table_enlarged_headline.csv",
                                  "table_enlarged_classes.csv", "table_enlarged_over_twice.csv"])
def test_the_enlarged_figures_follow_from_the_points(enlarged, name):
    columns, rows = enlarged[name]
    assert table_figures.table_lines(columns, rows) == table_figures.csv_rows(os.path.join(ACCURACY, name))


def test_class_figures_hold_the_compounds_they_were_not_made_from(enlarged):
    """Leave one compound out over the enlarged map, on every route and reference: at most 2 % of states
    off by more than twice the class figure plus 3 points, and about one in ten outside its p90."""
    rows = [row for row in enlarged["table_enlarged_headline.csv"][1] if row["figure"] == "class without the compound"]
    assert len(rows) == 6
    for row in rows:
        assert row["share_off_pct"] <= 2.0 and 5.0 <= row["outside_p90_pct"] <= 15.0, row


def test_a_class_figure_is_the_upper_quantile_of_its_other_compounds(vdi, enlarged, constants):
    """Leave-one-compound-out: the class figure beside n-octane's gas is the CLASS_QUANTILE quantile of the
    other heavy hydrocarbons' mean |deviation| over their gas states (each its own compound figure)."""
    states = table_sources.states(ACCURACY)
    kept = [p for p in states if table_figures.answered(p, "pr")]
    row = next(r for r in enlarged["table_enlarged_leave_one_out.csv"][1] if r["fluid"] == "n-octane"
               and r["path"] == "gas" and r["route"] == "pr" and r["region"] == "all")
    means = []
    for fluid in table_figures.fluids_in_order(kept):
        chosen = [p for p in kept if p["fluid"] == fluid and p["path"] == "gas"]
        if fluid == "n-octane" or not chosen or chosen[0]["class"] != "heavy hydrocarbons":
            continue
        by_reference = [[abs(table_figures.deviation_pct(p, "pr")) for p in chosen if p["reference"] == name]
                        for name in ("CoolProp", "VDI PPDS")]
        means.append(max(sum(d) / len(d) for d in by_reference if d))
    means.sort()
    position = (len(means) - 1) * table_enlarged.CLASS_QUANTILE
    low = int(position)
    expected = means[low] + (means[min(low + 1, len(means) - 1)] - means[low]) * (position - low)
    assert row["class_fluids"] == len(means) > 20
    assert row["class_mean_abs_pct"] == pytest.approx(expected, rel=1e-12)


def test_the_runtime_figures_of_a_vdi_compound_are_its_own(classes):
    """A compound the VDI fits measure is told its own figure, by route, region and phase."""
    rows = runtime_figures.figure_rows(table_sources.states(ACCURACY), classes)
    own = {(row["name"], row["path"], row["route"], row["region"]) for row in rows if row["kind"] == "fluid"}
    for fluid in ("carbon tetrachloride", "formic acid", "furan", "1-butanol"):
        assert (fluid, "gas", "pr", "low-density") in own and (fluid, "gas", "pr", "all") in own
    assert ("1-butanol", "liquid", "pr", "liquid, Tr<0.8") in own


def test_few_compounds_read_over_twice_the_class_figure_made_without_them(enlarged):
    """The compound-phase groups whose mean |deviation| exceeds twice the class figure made without them
    are at most two in a hundred, on every route and reference (helium, argon against its VDI fit and
    sulfur dioxide's liquid at a density given read so on the committed map, each said on the page)."""
    rows = [row for row in enlarged["table_enlarged_headline.csv"][1] if row["figure"] == "class without the compound"]
    for row in rows:
        assert row["groups_over"] <= 0.02 * row["groups"], row


def test_a_class_is_told_no_more_than_four_times_what_its_compounds_read(enlarged, constants):
    """Calibrated the other way: over each class and phase of five or more compounds, the mean class figure
    told (made without the state's compound, in its region) is less than four times the mean |deviation|
    its states read, Peng-Robinson route (the worst mapped fluid's figure told some classes far more)."""
    from validation.table_regions import runtime_region

    figures = {(row["fluid"], row["path"], row["region"]): row for row in enlarged["table_enlarged_leave_one_out.csv"][1]
               if row["route"] == "pr"}
    totals, compounds = {}, {}
    for point in table_sources.states(ACCURACY):
        if not table_figures.answered(point, "pr"):
            continue
        row = figures.get((point["fluid"], point["path"], runtime_region(point, "pr", constants)))
        if row is None or row.get("class_mean_abs_pct") is None:
            continue
        key = (point["class"], point["path"])
        total = totals.setdefault(key, [0.0, 0.0])
        total[0] += abs(table_figures.deviation_pct(point, "pr"))
        total[1] += row["class_mean_abs_pct"]
        compounds.setdefault(key, set()).add(point["fluid"])
    ratios = {key: told / read for key, (read, told) in totals.items() if len(compounds[key]) >= 5}
    assert len(ratios) >= 15 and max(ratios.values()) < 4.0, ratios


def test_a_vdi_compound_coolprop_does_not_know_is_told_its_own_figure_at_a_density_given(vdi):
    """Where CoolProp has no equation of state for a compound, a density given is told the compound's
    Peng-Robinson figures, its density part apart: the liquid rule does not use the density (the VDI
    liquid states read the same bits at both densities where both exist), and at 1 bar the gas values
    at the two densities differ by far less than the figures' 0.01 %."""
    import warnings

    from conductivity_tools import Mixture

    liquid = [p for p in vdi if p["path"] == "liquid" and p["lambda_ref"] is not None and p["lambda_pr"] is not None]
    gas = [p for p in vdi if p["path"] == "gas" and p["lambda_ref"] is not None and p["lambda_pr"] is not None]
    assert liquid and all(p["lambda_ref"] == p["lambda_pr"] for p in liquid)
    assert gas and max(abs(p["lambda_pr"] / p["lambda_ref"] - 1.0) for p in gas) < 1e-3
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        mixture = Mixture.from_names(["benzaldehyde"])  # no CoolProp fluid
        from_p = mixture.path(500.0, [1.0], p=1e5)
        given = mixture.path(500.0, [1.0], rho=from_p.rho)
    assert given.figures_for.startswith("benzaldehyde's own figures (gas, at the density given")
    assert (given.bias, given.mean_abs) == (from_p.bias, from_p.mean_abs)
    assert (given.density_bias, given.density_mean_abs) == (0.0, 0.0)


def test_the_generator_takes_whatever_the_table_holds(classes):
    """validation.table_vdi maps the rows it is given that have a fit: a table of three rows, one without a
    fit and dinitrogen tetroxide, gives the one; a row the table gains is mapped with no code."""
    pytest.importorskip("chemicals")
    rows = [dict(next(r for r in classes if r["name"] == "ethanol")), dict(next(r for r in classes
                                                                               if r["name"] == "1,1,1,2-tetrachloroethane"))]
    rows.append(dict(rows[0], name="dinitrogen tetroxide", CAS="10544-72-6"))
    gained = dict(rows[0], name="a compound the table gains", CAS="67-56-1")  # methanol's fits under a new name
    found = table_vdi.mapped(rows + [gained])
    assert [row["name"] for row in found] == ["ethanol", "a compound the table gains"]
    assert set(found[1]["fits"]) == {"gas", "liquid"}


def test_each_compound_over_twice_its_class_figure_made_without_it_is_said_on_the_page(enlarged):
    """The page lists every group the headline counts over twice, with the compounds its class figure was made
    from, and says why for each compound it lists; a compound the other reference reads within its class figure
    shows that reference's mean beside it."""
    rows = enlarged["table_enlarged_over_twice.csv"][1]
    counted = {(row["reference"], row["route"]): row["groups_over"] for row in enlarged["table_enlarged_headline.csv"][1]
               if row["figure"] == "class without the compound"}
    listed = {}
    for row in rows:
        listed[(row["reference"], row["route"])] = listed.get((row["reference"], row["route"]), 0) + 1
        assert row["mean_abs_pct"] > 2.0 * row["class_mean_abs_pct"] and row["class_fluids"] == len(row["others"].split(";"))
    assert listed == {key: n for key, n in counted.items() if n}
    page = pathlib.Path(ACCURACY, "table_map.md").read_text(encoding="utf-8")
    why = page.split("## Compounds over twice the class figure made without them")[1].split("\n## ")[0]
    for fluid in {row["fluid"] for row in rows}:
        assert f"- **{fluid[0].upper()}{fluid[1:]}" in why, fluid
    argon = next(row for row in rows if row["fluid"] == "argon" and row["route"] == "pr")
    assert argon["other_reference_mean_abs_pct"] < argon["class_mean_abs_pct"]  # CoolProp's argon: within the class
