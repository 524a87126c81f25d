"""The committed accuracy map (docs/accuracy) is current: every library value, the printed-forms
values, the 1 Pa steps, the summary, the comparison table and the page follow from the committed
inputs; and, where CoolProp is installed, the inputs and reference values follow from CoolProp."""
import os

import pytest

from helpers import same_bits
from validation import ACCURACY, ROOT, grids, library, page, summary, tables


def committed(name):
    return os.path.join(ACCURACY, name)


@pytest.fixture(scope="module")
def constants():
    return {row["fluid"]: row for row in tables.read(committed("constants.csv"))}


@pytest.fixture(scope="module")
def points():
    return tables.read(committed("reference_points.csv"))


@pytest.fixture(scope="module")
def steps():
    return tables.read(committed("switch_steps.csv"))


def differing(rows, column, compute):
    """The rows whose committed value is not the recomputed one, bit for bit."""
    return [(row["fluid"], row["T_K"], row.get("p_Pa"), row[column]) for row in rows
            if not same_bits(compute(row), row[column])]


def test_the_map_covers_every_fluid_and_path(points):
    for path in ("gas", "liquid"):
        on_path = {row["fluid"] for row in points if row["path"] == path}
        assert on_path == set(grids.fluids_of(path))
    assert {row["region"] for row in points if row["path"] == "gas"} == set(grids.GAS_REGIONS)


def test_every_library_value_is_the_installed_librarys(points, constants):
    def compute(row):
        return library.conductivity(constants[row["fluid"]], row["path"], row["T_K"], row["rho_molm3"],
                                    row["Cv_JmolK"])
    assert differing(points, "lambda_library", compute) == []


def test_every_printed_forms_value_follows_the_transcription(points, constants):
    gas = [row for row in points if row["path"] == "gas"]
    assert all(row["lambda_printed_forms"] is None for row in points if row["path"] == "liquid")

    def compute(row):
        return library.printed_forms(constants[row["fluid"]], row["T_K"], row["rho_molm3"], row["Cv_JmolK"])
    assert differing(gas, "lambda_printed_forms", compute) == []


def test_every_step_at_one_pascal_is_the_installed_librarys(steps, constants):
    def below(row):
        return library.switch_step(constants[row["fluid"]], row["T_K"], row["Cv_JmolK"])[0]

    def above(row):
        return library.switch_step(constants[row["fluid"]], row["T_K"], row["Cv_JmolK"])[1]
    assert differing(steps, "lambda_dilute_below_1Pa", below) == []
    assert differing(steps, "lambda_dense_above_1Pa", above) == []
    assert differing(steps, "step_pct",
                     lambda row: 100.0 * (row["lambda_dilute_below_1Pa"] / row["lambda_dense_above_1Pa"] - 1.0)) == []


def text_rows(path):
    with open(path) as source:
        return source.read().splitlines()


def as_csv_lines(columns, rows):
    return [",".join(columns)] + [",".join(tables.cell(row.get(name)) for name in columns) for row in rows]


@pytest.mark.parametrize("name, columns, compute", [
    ("summary.csv", tables.SUMMARY_COLUMNS, summary.summary_rows),
    ("comparison.csv", tables.COMPARISON_COLUMNS, summary.comparison_rows),
], ids=["summary", "comparison"])
def test_the_statistics_follow_from_the_points(points, name, columns, compute):
    assert as_csv_lines(columns, compute(points)) == text_rows(committed(name))


def test_the_page_follows_from_the_tables(points, steps):
    constants = tables.read(committed("constants.csv"))
    mixture_summary = tables.read(committed("mixture_summary.csv"))
    expected = page.text(grids.COOLPROP_RELEASE, constants, summary.summary_rows(points),
                         summary.comparison_rows(points), steps, mixture_summary)
    with open(committed("accuracy.md")) as source:
        assert source.read() == expected


def test_the_readme_quotes_the_summary(points):
    with open(os.path.join(ROOT, "README.md")) as source:
        readme = source.read()
    assert page.overview_table(summary.summary_rows(points)) in readme
    assert page.mixture_overview_table(tables.read(committed("mixture_summary.csv"))) in readme


# -- against CoolProp itself (the `validation` extra) ----------------------------------------------

SAMPLE_EVERY = 37  # rows of reference_points.csv re-derived


@pytest.fixture(scope="module")
def reference():
    CoolProp = pytest.importorskip("CoolProp")
    if CoolProp.__version__ != grids.COOLPROP_RELEASE:
        pytest.skip(f"the map was made with CoolProp {grids.COOLPROP_RELEASE}, not {CoolProp.__version__}")
    from validation import reference

    return reference


def test_the_constants_are_coolprops(reference, constants):
    for fluid, row in constants.items():
        derived = reference.constants(fluid)
        for name in tables.CONSTANTS_COLUMNS[1:]:
            assert derived[name] == (pytest.approx(row[name], rel=1e-12) if name != "Tb_kind" else row[name]), \
                (fluid, name)


def test_a_sample_of_states_is_coolprops(reference, points):
    import CoolProp.CoolProp as CP

    for row in points[::SAMPLE_EVERY]:
        state = reference.state_of(row["fluid"])
        if row["condition"] == "saturated":
            derived = reference.point(state, CP.QT_INPUTS, 0.0, row["T_K"], row["T_K"], None)
        else:
            derived = reference.point(state, CP.PT_INPUTS, row["p_Pa"], row["T_K"], row["T_K"], row["p_Pa"])
        for name in ("p_Pa", "rho_molm3", "Cv_JmolK", "lambda_reference"):
            assert derived[name] == pytest.approx(row[name], rel=1e-9), (row["fluid"], row["T_K"], name)
