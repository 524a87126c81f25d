"""The committed map of the component table (docs/accuracy/table_*) follows from its committed
inputs: every library value on each density route is the installed library's for the table's
constants, the state's Cv and the route's density; the Peng-Robinson densities are the
independent transcription's; the classes, the band and reference-range tags follow from their
stated rules; and the figures and the page follow from the points. No CoolProp needed."""
import os

import pytest

from helpers import coolprop_reference as reference  # noqa: F401  (a fixture)
from helpers import densities_unlike_the_transcription, library_values_unlike_the_installed
from validation import ACCURACY, ROOT, grids, table_classes, table_figures, table_page, table_regions

ROUTES = table_figures.ROUTES
TABLE = os.path.join(ROOT, "conductivity_tools", "components.csv")
SAMPLE_EVERY = 11  # states whose Peng-Robinson density is solved again


def committed(name):
    return os.path.join(ACCURACY, name)


@pytest.fixture(scope="module")
def classes():
    return table_figures.read(committed("table_classes.csv"))


@pytest.fixture(scope="module")
def constants(classes):
    return {row["name"]: row for row in classes}


@pytest.fixture(scope="module")
def points():
    return table_figures.read(committed("table_points.csv"))


def test_every_library_value_is_the_installed_librarys(points, constants):
    differing = library_values_unlike_the_installed(points, constants, ROUTES)
    assert differing == []


def test_the_peng_robinson_densities_are_the_transcriptions(points, constants):
    assert densities_unlike_the_transcription(points[::SAMPLE_EVERY], constants) == []


def test_the_band_and_reference_range_tags_follow_their_rules(points, constants):
    wrong = []
    for point in points:
        c = constants[point["fluid"]]
        band = table_regions.band(point["T_K"], point["p_Pa"], c) if point["path"] == "gas" else 0
        flags = [table_regions.outside_reference(*table_regions.equivalent_reference_state(c, point["T_K"], rho))
                 if point["path"] == "gas" and rho else None for rho in (point[f"rho_{r}"] for r in ROUTES)]
        if band != point["band"] or flags != [point[f"outside_{r}"] for r in ROUTES]:
            wrong.append((point["fluid"], point["T_K"], point["p_Pa"]))
    assert wrong == []
    # helium at room temperature maps far past methane's range; methane onto itself, inside it
    tagged = {(point["fluid"], point["T_K"]): point["outside_ref"] for point in points if point["p_Pa"] == 1e5}
    assert tagged[("helium", 300.0)] == 1
    assert {flag for (fluid, _), flag in tagged.items() if fluid == "methane"} == {0}


# (table name, class): one component for each rule, and the order between them where a component
# carries two marks (helium quantum and monatomic, ethanol hydrogen-bonding and polar, difluoromethane
# halocarbon and polar)
CLASS_CASES = [
    ("helium", "quantum"),
    ("xenon", "monatomic"),
    ("ethanol", "hydrogen-bonding"),
    ("ammonia", "hydrogen-bonding"),
    ("dimethyl ether", "polar"),
    ("tetrahydrofuran", "polar"),
    ("1,1,1,2-tetrafluoroethane", "halocarbon"),
    ("difluoromethane", "halocarbon"),
    ("toluene", "aromatics"),
    ("neopentane", "heavy hydrocarbons"),
    ("carbon monoxide", "simple gases"),
]


@pytest.fixture(scope="module")
def table():
    """The component table's rows by name, as the table writes them."""
    return {row["name"]: row for row in table_classes.table_rows(TABLE)}


@pytest.mark.parametrize("name, expected", CLASS_CASES)
def test_a_class_follows_its_rule(table, name, expected):
    assert table_classes.class_of(table[name], {}) == expected


def test_a_class_takes_the_first_mark_in_order():
    unmarked = {"name": "carbon monoxide", "formula": "CO", "CAS": "630-08-0",
                **{mark: "0" for mark in table_classes.MARKS}}
    unknown_dipole = dict(unmarked, polar="")
    assert table_classes.class_of(unknown_dipole, {}) == "simple gases"
    for position, mark in enumerate(table_classes.MARKS):
        row = dict(unmarked, **{later: "1" for later in table_classes.MARKS[position:]})
        assert table_classes.class_of(row, {"630-08-0": "simple gases"}) == mark.replace("_", "-")


def test_the_committed_classes_follow_from_their_columns(classes):
    by_fluid = {row["CAS"]: row["coolprop"] for row in classes if row["coolprop"]}
    gas_classes = table_classes.gas_class_by_cas(by_fluid)
    wrong = [row["name"] for row in classes if table_classes.class_of(row, gas_classes) != row["class"]]
    assert wrong == []


def test_the_committed_marks_are_the_component_tables(classes, table):
    """One source of class marks: the map copies the table's columns, every row of the table once."""
    assert [row["name"] for row in classes] == list(table)
    wrong = []
    for row in classes:
        own = table[row["name"]]
        dipole = None if own["dipole"] == "" else float(own["dipole"])
        if ([row[mark] for mark in table_classes.MARKS] != [own[mark] for mark in table_classes.MARKS]
                or (row["CAS"], row["dipole_D"], row["dipole_source"]) != (own["CAS"], dipole, own["dipole_source"])):
            wrong.append(row["name"])
    assert wrong == []


def test_the_map_holds_every_dedicated_fluid_of_the_table_and_no_other(points, classes):
    dedicated = [row["name"] for row in classes if row["conductivity_model"] == "dedicated"]
    assert table_figures.fluids_in_order(points) == dedicated
    assert {point["path"] for point in points} == {"gas", "liquid"}
    assert {name for name in grids.GAS_IN_SCOPE} <= {row["coolprop"] for row in classes
                                                     if row["conductivity_model"] == "dedicated"}


@pytest.fixture(scope="module")
def derived(points):
    return table_figures.derived_tables(points)


@pytest.mark.parametrize("name", ["table_summary.csv", "table_class_figures.csv", "table_leave_one_out.csv",
                                  "table_headline.csv"])
def test_the_figures_follow_from_the_points(derived, name):
    columns, rows = derived[name]
    assert table_figures.table_lines(columns, rows) == table_figures.csv_rows(committed(name))


def test_class_figures_predict_the_fluids_they_were_not_made_from(derived):
    """The share of answered states off by more than twice the figure plus 3 points stays within 2 % for the
    class figure made without the state's fluid, on every route, and no fluid-and-phase group's mean
    |deviation| exceeds twice its mean figure; most states have such a figure."""
    rows = [row for row in derived["table_headline.csv"][1] if row["figure"] == "class without the fluid"]
    assert len(rows) == 3
    for row in rows:
        assert row["share_off_pct"] <= 2.0 and row["groups_over"] == 0, row
        assert row["states"] > 3 * row["without_figure"], row


def test_the_page_follows_from_the_tables(derived, classes):
    from validation import table_map, table_sources

    enlarged = table_map.enlarged_tables(ACCURACY, classes)
    with open(committed("table_map.md"), encoding="utf-8") as source:
        assert source.read() == table_page.text(derived, table_figures.read(committed("table_mixtures.csv")), classes,
                                                enlarged, table_sources.read_flags(ACCURACY))


def test_a_class_figure_without_a_fluid_is_its_worst_other_fluids(points, derived):
    """Leave-one-fluid-out: the class figure beside toluene's is that of the other aromatic whose
    mapped states read farthest off on average; a class of two mapped fluids has none."""
    rows = derived["table_leave_one_out.csv"][1]
    row = next(r for r in rows if r["fluid"] == "toluene" and r["path"] == "gas" and r["route"] == "pr"
               and r["region"] == "all")
    means = {}
    for p in points:
        if p["class"] == "aromatics" and p["fluid"] != "toluene" and p["path"] == "gas" \
                and table_figures.answered(p, "pr"):
            means.setdefault(p["fluid"], []).append(abs(100.0 * (p["lambda_pr"] / p["lambda_correlation"] - 1.0)))
    worst = max(means, key=lambda fluid: sum(means[fluid]) / len(means[fluid]))
    assert row["class_n"] == sum(len(d) for d in means.values()) and row["class_fluids"] == 5
    assert row["class_figure_fluid"] == worst
    assert row["class_mean_abs_pct"] == pytest.approx(sum(means[worst]) / len(means[worst]), rel=1e-12)
    helium = next(r for r in rows if r["fluid"] == "helium" and r["path"] == "gas" and r["region"] == "all")
    assert helium["class_fluids"] == 1 and helium.get("class_mean_abs_pct") is None


def test_the_map_was_made_from_the_tables_constants_as_they_stand(classes):
    """A changed constant in conductivity_tools/components.csv asks for python -m validation.table_map."""
    from conductivity_tools import components

    names = [row["name"] for row in classes]
    table = components.constants(names)
    committed_columns = [[row[name] for row in classes] for name in ("Tc", "Vc", "Zc", "omega", "M", "Tb")]
    assert [list(column) for column in table[:6]] == committed_columns


# -- against CoolProp itself (the `validation` extra) ----------------------------------------------



def test_a_sample_of_correlation_values_and_models_is_coolprops(reference, points, classes):
    import CoolProp.CoolProp as CP

    fluids = {row["name"]: row["coolprop"] for row in classes}
    for point in points[::97]:
        state = reference.state_of(fluids[point["fluid"]])
        inputs = (CP.QT_INPUTS, 0.0, point["T_K"]) if point["condition"] == "saturated" else \
            (CP.PT_INPUTS, point["p_Pa"], point["T_K"])
        found = reference.point(state, *inputs, point["T_K"], point["p_Pa"])
        assert found["lambda_reference"] == pytest.approx(point["lambda_correlation"], rel=1e-9), point["fluid"]
    models = {row["coolprop"]: row["conductivity_model"] for row in classes if row["coolprop"]}
    assert (models["Ethanol"], models["R32"], models["Acetone"], models["Helium"]) == \
        ("dedicated", "ECS", "none", "dedicated")
    assert [table_classes.conductivity_model(fluid) for fluid in ("Ethanol", "R32", "Acetone", "Helium")] == \
        ["dedicated", "ECS", "none", "dedicated"]
