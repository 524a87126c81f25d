"""The library's validation: an independent transcription of the correlations (formulas), the
published cases it is held to (literature), the accuracy map against CoolProp and measured
mixture data (accuracy, with grids, reference, library, mixtures, summary, tables, page, peers;
its pictures: pictures, accuracy_plots), the spot-check page (spot_checks), the package's component
table (component_table, with component_constants and component_names) and the map's figures the
companion quotes (scope_figures). The peers run in environments of their own (peer_environments,
shared with the benchmark; cantera_phase the Cantera phase both compare with).

The generators run from the repository's root:

    python -m validation.accuracy [OUTPUT_DIR]      docs/accuracy (the `validation` extra)
    python -m validation.spot_checks [OUTPUT_DIR]   docs/spot_checks.md and docs/spot_checks.png
    python -m validation.component_table [OUTPUT]   conductivity_tools/components.csv (the `field` extra)
    python -m validation.scope_figures [OUTPUT]     conductivity_tools/accuracy_figures.csv (CoolProp)
    python -m validation.table_map [OUTPUT_DIR]     docs/accuracy/table_* (the component table's reach:
                                                    CoolProp's correlations and the VDI fits), and the
                                                    companion's refusals.csv and table_figures.csv;
                                                    about 10 s, after any change of the table

The tests import the package through the pythonpath of pyproject.toml's pytest settings.
"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCS = os.path.join(ROOT, "docs")
ACCURACY = os.path.join(DOCS, "accuracy")
HERE = os.path.dirname(os.path.abspath(__file__))
CONSTRAINTS = os.path.join(ROOT, "constraints.txt")


def pinned(name):
    """The release constraints.txt pins for a distribution, or None."""
    with open(CONSTRAINTS) as source:
        for line in source:
            line = line.split("#", 1)[0].strip()
            if line.lower().startswith(name.lower() + "=="):
                return line.split("==", 1)[1]
    return None


def warn_unless_pinned(module, name):
    """A warning on stderr when the imported release is not the one the committed files were
    made with; True when it is."""
    import sys

    release = pinned(name)
    if release is not None and module.__version__ != release:
        print(f"warning: {name} {module.__version__}, the committed files were made with {release}",
              file=sys.stderr)
        return False
    return True
