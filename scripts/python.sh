# Shared by the scripts: find a working interpreter for a version such as 3.9, and make a
# virtual environment for it with the package installed.

# find_python 3.9 -> prints the path of a python3.9 that runs, or fails.
find_python() {
    local version=$1 candidate
    for candidate in "python$version" \
                     "${PYENV_ROOT:-$HOME/.pyenv}"/versions/"$version".*/bin/"python$version" \
                     "/usr/bin/python$version" "/usr/local/bin/python$version"; do
        if "$candidate" -c 'import sys' >/dev/null 2>&1; then
            printf '%s\n' "$candidate"
            return 0
        fi
    done
    echo "python$version was not found; install it or set PYTHON_VERSION" >&2
    return 1
}

# make_venv 3.9 "EXTRAS" [SUFFIX [PIP_ARGS...]] -> prints the venv folder (.venv-3.9SUFFIX); the
# package is installed in it with EXTRAS, PIP_ARGS passed to that install (build settings).
make_venv() {
    local version=$1 extras=${2:-} suffix=${3:-} python venv
    shift $(( $# < 3 ? $# : 3 ))
    python=$(find_python "$version")
    venv=".venv-$version$suffix"
    local quiet=(--quiet --disable-pip-version-check)
    [ -x "$venv/bin/python" ] || "$python" -m venv "$venv" >&2
    "$venv/bin/python" -m pip install "${quiet[@]}" --upgrade pip cmake ninja >&2
    "$venv/bin/python" -m pip install "${quiet[@]}" ".${extras:+[$extras]}" "$@" >&2
    printf '%s\n' "$venv"
}
