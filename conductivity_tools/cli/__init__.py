"""Command line: the thermal conductivity of a mixture at one state, a sweep or a file of states.

    conductivity methane=0.9 ethane=0.1 --T 300 --p 5e6
    conductivity methane=0.9 ethane=0.1 --T 300:400:10 --p 1e5,1e6,5e6 --csv
    conductivity --states states.csv --json
    conductivity --list ethane

(or ``python -m conductivity_tools ...``). One state prints its value with the unit, the density
used and the correlation that answered; --json and --csv give machine-readable records of every
state. Exit status: 0 done, 1 the output could not be written (or --list found nothing), 2 bad
input (one line on stderr). docs/cli.md describes the options and formats.

The rooms: `arguments` the options, `sweeps` the numbers of --T, --p and --rho, `states_file`
a CSV file of states, `states` the states of a run and its mixture, `solve` each state through
the Mixture, `formats` the table of output formats, `listing` --list, `shell` main() and what
a shell tool owes (exit status, stderr, output that cannot be written); `limits` the units and
limits, `messages` the refusal and the lines on stderr.
"""
from .shell import main, main_entry

__all__ = ["main", "main_entry"]
