"""The committed accuracy map (docs/accuracy) is current: every library value, the printed-forms
values, the 1 Pa steps, the summary, the comparison table and the page follow from the committed
inputs; and, where CoolProp is installed, the inputs and reference values follow from CoolProp."""
import csv
import os

import warnings

import pytest

from helpers import coolprop_reference as reference  # noqa: F401  (a fixture)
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


@pytest.fixture(scope="module")
def critical():
    return tables.read(committed("critical_isotherm.csv"))


def test_every_critical_isotherm_value_is_the_installed_librarys(critical, constants):
    assert {row["fluid"] for row in critical} == set(grids.fluids_of("gas"))

    def compute(row):
        return library.conductivity(constants[row["fluid"]], "gas", row["T_K"], row["rho_molm3"], row["Cv_JmolK"])
    assert differing(critical, "lambda_library", compute) == []


@pytest.fixture(scope="module")
def derived(points, steps, critical):
    mixture_points = tables.read(committed("mixture_points.csv"))
    return page.derived_tables(tables.read(committed("constants.csv")), points, steps, critical, mixture_points)


def csv_rows(path):
    with open(path, newline="") as source:
        return list(csv.reader(source))


@pytest.mark.parametrize("name", list(page.DERIVED))
def test_the_statistics_follow_from_the_points(derived, name):
    columns = page.DERIVED[name]
    assert [columns] + [[tables.cell(row.get(column)) for column in columns] for row in derived[name]] \
        == csv_rows(committed(name))


def test_the_page_follows_from_the_tables(derived):
    with open(committed("accuracy.md"), encoding="utf-8") as source:
        assert source.read() == page.text(grids.COOLPROP_RELEASE, derived)


# (T/Tc, rho/rho_c, region): the edges of the stated bounds, each side. The page states
# moderate-density "up to 1" and high-density "above": rho_c itself is moderate.
EDGE_STATES = [
    (0.97, 0.7, "near-critical"), (1.03, 0.7, "near-critical"), (0.97, 1.5, "near-critical"),
    (1.03, 1.5, "near-critical"), (1.0, 1.0, "near-critical"),
    (0.96, 1.0, "moderate-density"), (1.04, 1.0, "moderate-density"), (0.96, 1.0001, "high-density"),
    (1.0, 1.51, "high-density"), (0.96, 0.7, "moderate-density"), (1.0, 0.69, "moderate-density"),
    (1.04, 0.099, "low-density"), (2.0, 0.1, "moderate-density"), (2.0, 0.0999, "low-density"),
    (3.0, 1.0, "moderate-density"), (3.0, 1.0000001, "high-density"), (1.5, 0.9999, "moderate-density"),
]


@pytest.mark.parametrize("Tr, rho_r, region", EDGE_STATES)
def test_the_region_of_an_edge_state_follows_the_stated_bounds(Tr, rho_r, region):
    assert grids.gas_region(Tr, rho_r) == region


@pytest.mark.parametrize("Tr, rho_r", [(Tr, rho_r) for Tr, rho_r, _ in EDGE_STATES]
                         + [(1.1, 0.15), (1.15, 0.1499), (1.15, 2.0), (1.16, 0.5), (0.99, 0.2)])
def test_the_map_tags_an_edge_state_as_the_products_call_finds_it(Tr, rho_r):
    """The map's tag of a gas state (its four regions, then the companion's near-critical band) is the
    region the product's one-state call reports there: a pure fluid whose Tc and Vc are powers of two,
    so that T / Tc and rho Vc are the edge's own numbers."""
    from conductivity_tools import Mixture
    from validation.table_regions import runtime_region

    Tc, Vc = 256.0, 2.0 ** -14  # K, m3/mol
    fluid = Mixture(names=["edge"], Tc=[Tc], Vc=[Vc], Zc=[0.29], omega=[0.1], M=[0.03], Tb=[0.7 * Tc],
                    Cp=[lambda T: 40.0])
    T, rho = Tr * Tc, rho_r / Vc
    assert (T / Tc, rho * Vc) == (Tr, rho_r)
    point = {"path": "gas", "fluid": "edge", "T_K": T, "rho_pr": rho, "region_pr": grids.gas_region(Tr, rho_r)}
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # the region's own scope note
        reported = fluid.path(T, [1.0], rho=rho).region
    assert runtime_region(point, "pr", {"edge": {"Tc": Tc, "Vc": Vc}}) == reported


def test_every_committed_state_lies_in_its_stated_region(points, constants):
    """The bounds as the page states them, compared here in their own terms."""
    low, high = grids.NEAR_CRITICAL_RHO_R
    wrong = []
    for row in points:
        if row["path"] != "gas":
            continue
        rho_r = row["rho_molm3"] * constants[row["fluid"]]["Vc"]
        if 0.97 <= row["Tr"] <= 1.03 and low <= rho_r <= high:
            expected = "near-critical"
        else:
            expected = "low-density" if rho_r < 0.1 else "moderate-density" if rho_r <= 1.0 else "high-density"
        if row["region"] != expected:
            wrong.append((row["fluid"], row["Tr"], rho_r, row["region"]))
    assert wrong == []
    assert any(row["Tr"] in (0.97, 1.03) and row["region"] == "near-critical" for row in points)


def test_the_readme_quotes_the_summary_as_the_committed_points_give_it(points):
    """The README's one accuracy table; the class and mixture tables live on the page alone."""
    with open(os.path.join(ROOT, "README.md")) as source:
        readme = source.read()
    assert page.overview_table(summary.summary_rows(points)) in readme


# -- against CoolProp itself (the `validation` extra) ----------------------------------------------

SAMPLE_EVERY = 37  # rows of reference_points.csv re-derived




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


def test_the_reference_at_one_pascal_and_on_the_critical_isotherm_is_coolprops(reference, steps, critical):
    for row in steps[::7]:
        rho = library.switch_densities(row["T_K"])[0]
        assert reference.dilute_reference(row["fluid"], row["T_K"], rho) == pytest.approx(row["lambda_reference"],
                                                                                          rel=1e-9)
    for row in critical[::5]:
        derived = [d for d in reference.critical_isotherm_points(row["fluid"]) if d["rho_r"] == row["rho_r"]]
        assert derived[0]["lambda_reference"] == pytest.approx(row["lambda_reference"], rel=1e-9)


# -- the pictures and the generator's fallbacks -------------------------------------------------------

def test_the_pictures_are_drawn_from_the_committed_files_byte_for_byte(tmp_path):
    """Under every interpreter, with the matplotlib and Pillow of constraints.txt."""
    pytest.importorskip("matplotlib")
    from validation import pictures

    if not pictures.pinned_releases():
        pytest.skip("the pictures were drawn with the matplotlib and Pillow releases of constraints.txt")
    pictures.draw(ACCURACY, str(tmp_path))
    for name, _, _ in pictures.PICTURES:
        with open(committed(name), "rb") as source:
            assert (tmp_path / name).read_bytes() == source.read(), name


def test_a_peer_that_cannot_run_keeps_its_committed_column(points, constants, monkeypatch, capsys):
    from validation import peers

    monkeypatch.setattr(peers, "peer_python", lambda requirements: (_ for _ in ()).throw(OSError("no network")))
    fresh = [{key: row[key] for key in ("fluid", "path", "condition", "T_K", "p_Pa", "rho_molm3", "Cv_JmolK")}
             for row in points]
    peers.add_peer_columns(fresh, constants, points)
    for column in peers.PEERS:
        assert [row[column] for row in fresh] == [row[column] for row in points], column
    assert capsys.readouterr().err.count("keeps the committed values") == len(peers.PEERS)
