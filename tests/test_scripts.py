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
