"""The peers' own virtual environments, shared by the accuracy map (validation/peers.py) and the
benchmark (benchmarks/run.py): one per peer, `.venv-peer-NAME` at the repository's root, at the
releases constraints.txt pins, and the runner of a peer's script inside it."""
import json
import os
import subprocess
import sys

from validation import CONSTRAINTS, ROOT


def peer_python(name, requirements, *, with_library=False):
    """The interpreter of `.venv-peer-NAME`, made if missing and brought to the pinned releases.

    Parameters
    ----------
    name : str
        The environment's name, e.g. "cantera".
    requirements : sequence of str
        pip requirements of the peer, pinned through constraints.txt.
    with_library : bool
        Also install this checkout, for scripts that time the library beside the peer.

    Returns
    -------
    str
        Path of the environment's python.
    """
    venv = os.path.join(ROOT, f".venv-peer-{name}")
    python = os.path.join(venv, "bin", "python")
    if not os.path.exists(python):
        subprocess.run([sys.executable, "-m", "venv", venv], check=True)
    packages = [*requirements, ROOT] if with_library else list(requirements)
    subprocess.run([python, "-m", "pip", "install", "--quiet", "--disable-pip-version-check", "-c", CONSTRAINTS,
                    *packages], check=True)
    return python


def run_script(python, script, *args, stdin=None, folders=()):
    """What a peer's script prints as JSON, run by the peer's python with its arguments and stdin.

    The script's own folder comes first on its path (its helpers beside it), then `folders`;
    the user's site and the PYTHON* variables of this process are left out (-s, and an
    environment without them), so that only the peer's environment answers. Raises
    subprocess.CalledProcessError when the script fails.
    """
    env = {name: value for name, value in os.environ.items() if not name.startswith("PYTHON")}
    if folders:
        env["PYTHONPATH"] = os.pathsep.join(folders)
    out = subprocess.run([python, "-s", script, *args], input=stdin, check=True, capture_output=True,
                         text=True, env=env).stdout
    return json.loads(out)
