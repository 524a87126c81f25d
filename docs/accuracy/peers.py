"""Run the peers on the map's gas states, each in an environment of its own (as the benchmark
does, benchmarks/run.py), at pinned releases so that the committed columns regenerate exactly."""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

PEERS = {
    # column: (pip requirements, the first naming the environment; script in this folder)
    "lambda_chemicals": (["chemicals==1.5.2", "fluids==1.3.1"], "chemicals_points.py"),
    "lambda_cantera": (["cantera==3.1.0"], "cantera_points.py"),
}


def peer_python(requirements):
    """The interpreter of .venv-accuracy-NAME, made and brought to the pinned releases if needed."""
    name = requirements[0].split("==")[0]
    venv = os.path.join(ROOT, f".venv-accuracy-{name}")
    python = os.path.join(venv, "bin", "python")
    if not os.path.exists(python):
        subprocess.run([sys.executable, "-m", "venv", venv], check=True)
    subprocess.run([python, "-m", "pip", "install", "--quiet", "--disable-pip-version-check", *requirements],
                   check=True)
    return python


def peer_state(row, constants):
    keys = ["Tc", "Vc", "Zc", "omega", "M"]
    return dict({key: constants[key] for key in keys}, fluid=row["fluid"], T=row["T_K"], rho=row["rho_molm3"],
                Cv=row["Cv_JmolK"])


def run_peer(requirements, script, states):
    """The peer's values for the states, or None for every state when it cannot be installed or run."""
    try:
        python = peer_python(requirements)
        out = subprocess.run([python, "-I", os.path.join(HERE, script)], input=json.dumps(states), check=True,
                             capture_output=True, text=True).stdout
    except (subprocess.CalledProcessError, OSError) as error:
        print(f"warning: {' '.join(requirements)} could not be installed or run, its column stays empty ({error})",
              file=sys.stderr)
        return [None] * len(states)
    return json.loads(out)


def add_peer_columns(points, constants_by_fluid):
    """Fill the peer columns of the gas rows; the liquid rows have none."""
    gas_rows = [row for row in points if row["path"] == "gas"]
    states = [peer_state(row, constants_by_fluid[row["fluid"]]) for row in gas_rows]
    for column, (requirements, script) in PEERS.items():
        for row in points:
            row[column] = None
        for row, value in zip(gas_rows, run_peer(requirements, script, states)):
            row[column] = value
