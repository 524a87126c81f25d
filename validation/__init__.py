"""The library's validation: an independent transcription of the correlations (formulas), the
published cases it is held to (literature), the accuracy map against CoolProp and measured
mixture data (accuracy, with grids, reference, library, mixtures, summary, tables, plots, page,
peers) and the spot-check page (spot_checks).

The generators run from the repository's root:

    python -m validation.accuracy [OUTPUT_DIR]      docs/accuracy (the `validation` extra)
    python -m validation.spot_checks [OUTPUT_DIR]   docs/validation.md and docs/validation.png

The tests import the package through the pythonpath of pyproject.toml's pytest settings.
"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCS = os.path.join(ROOT, "docs")
ACCURACY = os.path.join(DOCS, "accuracy")
HERE = os.path.dirname(os.path.abspath(__file__))
