# Shared by the scripts: find a working interpreter for a version such as 3.9, make a virtual
# environment for it with the package installed, and install a Debian package a script needs.

# The interpreters the package is built and tested with (CI runs 3.9, 3.12 and 3.13).
TESTED_PYTHONS="3.9 3.10 3.11 3.12 3.13"

# python_candidates 3.9 -> the places a python3.9 may be, one a line.
python_candidates() {
    local version=$1
    printf '%s\n' "python$version" "${PYENV_ROOT:-$HOME/.pyenv}"/versions/"$version".*/bin/"python$version" \
                   "/usr/bin/python$version" "/usr/local/bin/python$version"
}

# find_python 3.9 -> prints the path of a python3.9 that runs, or fails with one line that
# names the tested interpreters this machine has, and the command that uses one of them.
find_python() {
    local version=$1 candidate other present=()
    while IFS= read -r candidate; do
        if "$candidate" -c 'import sys' >/dev/null 2>&1; then
            printf '%s\n' "$candidate"
            return 0
        fi
    done < <(python_candidates "$version")
    for other in $TESTED_PYTHONS; do
        [ "$other" = "$version" ] && continue
        while IFS= read -r candidate; do
            if "$candidate" -c 'import sys' >/dev/null 2>&1; then
                present+=("$other")
                break
            fi
        done < <(python_candidates "$other")
    done
    local script=${0##*/}
    case "$script" in bash|-bash|sh) script=example ;; esac
    if [ ${#present[@]} -gt 0 ]; then
        echo "python$version was not found; present: ${present[*]} - run PYTHON_VERSION=${present[0]} bash scripts/$script" >&2
    else
        echo "python$version was not found, nor any other tested interpreter ($TESTED_PYTHONS): install one and set PYTHON_VERSION" >&2
    fi
    return 1
}

# make_venv 3.9 "EXTRAS" [SUFFIX [PIP_ARGS...]] -> prints the venv folder (.venv-3.9SUFFIX); the
# package is installed in it with EXTRAS, PIP_ARGS passed to that install (build settings), and
# every dependency at the release constraints.txt names, where it names one.
# pip, CMake and Ninja are fetched only when the environment is new or lacks one of them.
make_venv() {
    local version=$1 extras=${2:-} suffix=${3:-} python venv
    shift $(( $# < 3 ? $# : 3 ))
    # Called as venv=$(make_venv ...): set -e does not reach into a command substitution, so
    # every step stops the function itself, and the caller's assignment fails with it.
    python=$(find_python "$version") || return 1
    venv=".venv-$version$suffix"
    local quiet=(--quiet --disable-pip-version-check)
    if [ ! -x "$venv/bin/python" ]; then
        "$python" -m venv "$venv" >&2 || return 1
        "$venv/bin/python" -m pip install "${quiet[@]}" --upgrade pip >&2 || return 1
    fi
    if [ ! -x "$venv/bin/cmake" ] || [ ! -x "$venv/bin/ninja" ]; then
        "$venv/bin/python" -m pip install "${quiet[@]}" cmake ninja >&2 || return 1
    fi
    "$venv/bin/python" -m pip install "${quiet[@]}" -c constraints.txt ".${extras:+[$extras]}" "$@" >&2 || return 1
    printf '%s\n' "$venv"
}

# have_deb PACKAGE -> true when the Debian package is installed. CONDUCTIVITY_PRETEND_MISSING
# (a space-separated list of package names) makes it answer "no" for those, so that the install
# path can be tried on a machine that has them.
have_deb() {
    case " ${CONDUCTIVITY_PRETEND_MISSING:-} " in *" $1 "*) return 1 ;; esac
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# require_deb PACKAGE WHAT -> installs PACKAGE through apt-get when it is missing and this runs
# as root; otherwise stops with the command that installs it.
require_deb() {
    local package=$1 what=$2
    have_deb "$package" && return 0
    # Not a Debian system and nothing pretended: leave the finding to CMake.
    if ! command -v dpkg-query >/dev/null 2>&1 && [ -z "${CONDUCTIVITY_PRETEND_MISSING:-}" ]; then
        return 0
    fi
    if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null 2>&1; then
        echo "$what needs the Debian package $package, which is not installed." >&2
        echo "Install it with:   sudo apt-get install $package" >&2
        return 1
    fi
    echo "== installing $package ($what) with apt-get" >&2
    local install=(apt-get install -y -qq --no-install-recommends "$package")
    if ! DEBIAN_FRONTEND=noninteractive "${install[@]}" >&2; then
        # A fresh machine has no package lists yet.
        apt-get update -qq >&2
        DEBIAN_FRONTEND=noninteractive "${install[@]}" >&2
    fi
}
