"""The shell tool: main() runs the command line and says what happened by its exit status, one
line on stderr for what went wrong, and output written whole or not at all: a run's output and
its warnings are held (in memory up to SPOOL_BYTES, beyond that in a temporary file) until its
last state is computed."""
import argparse
import contextlib
import os
import sys
import tempfile
from collections.abc import Iterable, Iterator, Sequence
from typing import IO, Optional

from .. import blends
from . import listing, solve, states
from .arguments import Finished, parser
from .formats import FORMATS, Format
from .limits import SPOOL_BYTES
from .messages import BadInput, at_state, one_line, say

MODULE_PROG = "python -m conductivity_tools"


def main(argv: Optional[Sequence[str]] = None, prog: Optional[str] = None) -> int:
    """Run the command line on argv (default: sys.argv[1:]).

    Parameters
    ----------
    argv : sequence of str, optional
        The arguments, without the program name.
    prog : str, optional
        The name shown in messages; default the name it was invoked by (``conductivity``, or
        ``python -m conductivity_tools``).

    Returns
    -------
    int
        The exit status: 0 done, 1 the output could not be written or ``--list`` matched
        nothing, 2 bad input (one line on stderr).
    """
    prog = prog or invoked_name()
    options = parser(prog)
    try:
        arguments = options.parse_args(argv)
        output_format = FORMATS[arguments.format]
        if arguments.list is not None:
            return _list(arguments, output_format, prog)
        return _run(arguments, output_format, prog)
    except Finished as finished:
        return _write(options.printed, prog) or int(finished.args[0])
    except (BadInput, ValueError, TypeError, KeyError, ImportError) as error:
        say(prog, "error", one_line(error))
        return 2
    except _CannotHold as error:
        say(prog, "error", f"cannot hold the output until the last state is computed: {error}.")
        return 1


def _list(arguments: argparse.Namespace, output_format: Format, prog: str) -> int:
    """--list: the table's rows that hold the word; status 1 when none does."""
    listing.refuse_state_options(arguments)
    found = listing.rows(arguments.list)
    if not found:
        blend = blends.find(arguments.list)
        say(prog, "error", f"no component of the table holds {arguments.list!r}"
            + (f": {blends.described(blend, command_line=True)}." if blend else
               "; try a shorter word, or --list alone for the whole table."))
        return 1
    return _write([output_format.listing(found)], prog)


def _run(arguments: argparse.Namespace, output_format: Format, prog: str) -> int:
    """Every state computed, its output and warnings held until the last, then written."""
    with _spool() as output, _spool() as notes:
        job = states.job(arguments)
        for text in job.notes:
            say(prog, "warning", text)
        results = solve.results(job)
        if output_format.warnings_on_stderr:
            results = _noting(results, notes)
        for piece in output_format.results(job, results):
            _hold(output, piece)
        for note in _pieces(notes, lines=True):
            say(prog, "warning", note)
        return _write(_pieces(output), prog)


def _noting(results: Iterator[solve.Result], notes: IO[str]) -> Iterator[solve.Result]:
    """The results as they come, each state's warnings held for stderr once its output is made."""
    for result in results:
        yield result
        for text in result.warnings:
            _hold(notes, at_state(result.state.where, text) + "\n")


def main_entry() -> None:
    """The console script ``conductivity``: exits with main()'s status."""
    try:
        status = main()
    except KeyboardInterrupt:
        say(invoked_name(), "error", "interrupted.")
        status = 130
    sys.exit(status)


def invoked_name() -> str:
    """The name messages start with: the console script's, or ``python -m conductivity_tools``."""
    name = os.path.basename(sys.argv[0]) if sys.argv and sys.argv[0] else ""
    return MODULE_PROG if name in ("", "__main__.py", "-c", "-m") else name


class _CannotHold(Exception):
    """The temporary file that holds a run's output could not be written (a full disk)."""


def _hold(spool: IO[str], text: str) -> None:
    try:
        spool.write(text)
    except OSError as error:
        raise _CannotHold(error.strerror or error) from error


def _spool() -> IO[str]:
    return tempfile.SpooledTemporaryFile(max_size=SPOOL_BYTES, mode="w+", encoding="utf-8", newline="")


def _pieces(spool: IO[str], lines: bool = False) -> Iterable[str]:
    """What a spool holds, from its start: in pieces, or line by line without the newlines."""
    spool.seek(0)
    if lines:
        return (line.rstrip("\n") for line in spool)
    return iter(lambda: spool.read(SPOOL_BYTES), "")


def _write(pieces: Iterable[str], prog: str) -> int:
    """Writes the output; 0 when it reached standard output, else 1 (one line on stderr, or none for a
    reader that has stopped reading: a closed pipe, as head leaves)."""
    if sys.stdout is None:
        say(prog, "error", "standard output is closed, so the result cannot be written; "
                           "redirect it to a file or a pipe.")
        return 1
    try:
        for piece in pieces:
            sys.stdout.write(piece)
        sys.stdout.flush()
    except BrokenPipeError:
        _discard_stdout()
        return 1
    except OSError as error:
        _discard_stdout()
        say(prog, "error", f"cannot write the result to standard output: {error.strerror or error}.")
        return 1
    return 0


def _discard_stdout() -> None:
    # Python's own advice for a closed pipe (the signal module's note on SIGPIPE): whatever is
    # still buffered then goes to /dev/null when the interpreter flushes at exit, not to an error.
    with contextlib.suppress(OSError, ValueError, AttributeError):
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, sys.stdout.fileno())
        os.close(devnull)
