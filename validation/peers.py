"""Run the peers on the map's gas states, each in an environment of its own, the one the benchmark
uses too (validation/peer_environments.py), at the releases constraints.txt pins, so that the
committed columns regenerate exactly. Where a peer cannot be installed or run (no network, for one), its column
keeps the committed values of the states it had, with a warning, instead of being emptied."""
import json
import os
import subprocess
import sys

from validation import HERE, peer_environments, tables

PEERS = {
    # column: (pip requirements, the first naming the environment; script in this folder)
    "lambda_chemicals": (["chemicals", "fluids"], "chemicals_points.py"),
    "lambda_cantera": (["cantera"], "cantera_points.py"),
}


def peer_python(requirements):
    """The interpreter of the peer's environment, named after its first requirement."""
    return peer_environments.peer_python(requirements[0], requirements)


def peer_state(row, constants):
    keys = ["Tc", "Vc", "Zc", "omega", "M"]
    return dict({key: constants[key] for key in keys}, fluid=row["fluid"], T=row["T_K"], rho=row["rho_molm3"],
                Cv=row["Cv_JmolK"])


def run_peer(requirements, script, states):
    """The peer's values for the states, or None when it cannot be installed or run."""
    try:
        return peer_environments.run_script(peer_python(requirements), os.path.join(HERE, script),
                                            stdin=json.dumps(states))
    except (subprocess.CalledProcessError, OSError) as error:
        print(f"warning: {' '.join(requirements)} could not be installed or run ({error}); its column keeps "
              "the committed values", file=sys.stderr)
        return None


def state_key(row):
    return row["fluid"], row["path"], row["condition"], row["T_K"], row["p_Pa"]


def committed_column(committed_points, column):
    """{state: committed value} of one peer column, from the committed reference_points.csv."""
    return {state_key(row): row[column] for row in committed_points}


def add_peer_columns(points, constants_by_fluid, committed_points=()):
    """Fill the peer columns of the gas rows; the liquid rows have none. committed_points: the
    rows of the committed reference_points.csv, the fallback of a peer that cannot run."""
    gas_rows = [row for row in points if row["path"] == "gas"]
    states = [peer_state(row, constants_by_fluid[row["fluid"]]) for row in gas_rows]
    for column, (requirements, script) in PEERS.items():
        for row in points:
            row[column] = None
        values = run_peer(requirements, script, states)
        if values is None:
            kept = committed_column(committed_points, column)
            values = [kept.get(state_key(row)) for row in gas_rows]
        for row, value in zip(gas_rows, values):
            row[column] = value


def committed_points(path):
    return tables.read(path) if os.path.exists(path) else []
