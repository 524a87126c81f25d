"""The set-up the README's commands do on a fresh machine: a missing Debian package (GoogleTest,
valgrind) is installed through apt-get when the script runs as root, and otherwise the script
stops with the package's name and the command that installs it. The machine's own packages
are never touched: the package is only pretended missing, and apt-get and id are stand-ins."""
import os
import subprocess

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FAKE_APT_GET = """#!/bin/sh
echo "apt-get $*" >> "$CALLS"
case "$1" in
  update) touch "$CALLS.updated" ;;
  install) [ -f "$CALLS.updated" ] || { echo "E: Unable to locate package" >&2; exit 100; } ;;
esac
"""


def require_deb(tmp_path, uid):
    """Run require_deb for a pretended-missing libgtest-dev as the given user id."""
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir()
    for name, text in [("apt-get", FAKE_APT_GET), ("id", f"#!/bin/sh\necho {uid}\n")]:
        (bin_dir / name).write_text(text)
        (bin_dir / name).chmod(0o755)
    calls = tmp_path / "calls"
    env = dict(os.environ, PATH=f"{bin_dir}:{os.environ['PATH']}", CALLS=str(calls),
               CONDUCTIVITY_PRETEND_MISSING="libgtest-dev")
    result = subprocess.run(["bash", "-c", '. scripts/python.sh && require_deb libgtest-dev "The C++ unit tests"'],
                            cwd=ROOT, env=env, capture_output=True, text=True, timeout=60)
    return result, calls.read_text().splitlines() if calls.exists() else []


@pytest.mark.parametrize("uid, succeeds, apt_calls", [
    # As root on a machine without package lists: the first install fails, update, install again.
    (0, True, ["install", "update", "install"]),
    # Not root: nothing is run, and the message says what to install and how.
    (1000, False, []),
], ids=["root", "not-root"])
def test_a_missing_package_is_installed_or_named(tmp_path, uid, succeeds, apt_calls):
    result, calls = require_deb(tmp_path, uid)
    assert (result.returncode == 0) == succeeds, result.stderr
    assert [call.split()[1] for call in calls] == apt_calls
    assert all(call.endswith(" libgtest-dev") for call in calls if " install " in call)
    if not succeeds:
        assert "libgtest-dev" in result.stderr and "apt-get install libgtest-dev" in result.stderr


FAKE_PYTHON = """#!/bin/sh
# Answers the scripts' probe of a working interpreter, and records anything else it is asked.
[ "$1" = "-c" ] && [ "$2" = "import sys" ] && exit 0
echo "$0 $*" >> "$CALLS"
exit 1
"""


@pytest.mark.parametrize("version", ["3.9", "3.99"], ids=["missing-3.9", "unknown-version"])
def test_a_missing_interpreter_stops_the_script_at_one_line(tmp_path, version):
    """Without the interpreter asked for, scripts/example stops at once with one line naming the
    tested interpreters that are present, and never reaches pip or the example."""
    for present in ("3.12.1", "3.13.0"):
        bin_dir = tmp_path / "pyenv" / "versions" / present / "bin"
        bin_dir.mkdir(parents=True)
        fake = bin_dir / f"python{present.rsplit('.', 1)[0]}"
        fake.write_text(FAKE_PYTHON)
        fake.chmod(0o755)
    # The machine's PATH without the folders that hold the interpreter asked for (pyenv's shims).
    path = [entry for entry in os.environ["PATH"].split(os.pathsep)
            if entry and not os.path.exists(os.path.join(entry, f"python{version}"))]
    if any(os.path.exists(f"{folder}/bin/python{version}") for folder in ("/usr", "/usr/local")):
        pytest.skip(f"python{version} is installed system-wide here")
    calls = tmp_path / "calls"
    env = dict(os.environ, PATH=os.pathsep.join(path), PYENV_ROOT=str(tmp_path / "pyenv"),
               PYTHON_VERSION=version, CALLS=str(calls))
    result = subprocess.run(["bash", os.path.join(ROOT, "scripts", "example")], cwd=tmp_path, env=env,
                            capture_output=True, text=True, timeout=60)
    assert result.returncode != 0
    assert result.stdout == ""
    (line,) = result.stderr.splitlines()
    prefix = f"python{version} was not found; present: "
    assert line.startswith(prefix), line
    present, command = line[len(prefix):].split(" - run ")
    assert {"3.12", "3.13"} <= set(present.split())
    assert command == f"PYTHON_VERSION={present.split()[0]} bash scripts/example"
    assert not calls.exists(), calls.read_text()
