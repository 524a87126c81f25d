"""The library's validation: an independent transcription of the correlations (formulas), the
published cases it is held to (literature), the accuracy map against CoolProp and measured
mixture data (accuracy, with grids, reference, library, mixtures, summary, tables, plots, page,
peers), the spot-check page (spot_checks) and the package's component table (component_table,
with component_constants and component_names).

The generators run from the repository's root:

    python -m validation.accuracy [OUTPUT_DIR]      docs/accuracy (the `validation` extra)
    python -m validation.spot_checks [OUTPUT_DIR]   docs/validation.md and docs/validation.png
    python -m validation.component_table [OUTPUT]   conductivity_tools/components.csv (the `field` extra)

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
