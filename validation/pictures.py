"""The accuracy map's pictures, drawn from its CSV files alone: the same bytes from the committed
files as from a fresh run, under every interpreter, with the matplotlib release (and Pillow, which
writes the PNG files) of constraints.txt. Needs neither CoolProp nor the library.

    python -m validation.pictures [OUTPUT_DIR]      (from docs/accuracy's CSV files)
"""
import os
import sys

from validation import ACCURACY, accuracy_plots, tables, warn_unless_pinned

PICTURES = [("gas_map.png", accuracy_plots.gas_map, "reference_points.csv"),
            ("liquid.png", accuracy_plots.liquid_deviation, "reference_points.csv"),
            ("switch_step.png", accuracy_plots.switch_step, "switch_steps.csv"),
            ("methane_co2.png", accuracy_plots.methane_co2_deviation, "mixture_points.csv"),
            ("low_pressure_binaries.png", accuracy_plots.low_pressure_binaries, "mixture_points.csv")]


def pinned_releases():
    """True when matplotlib and Pillow are the releases the committed pictures were drawn with."""
    import matplotlib
    import PIL

    return all([warn_unless_pinned(matplotlib, "matplotlib"), warn_unless_pinned(PIL, "pillow")])


def draw(source_dir, output_dir):
    pinned_releases()
    rows = {}
    for name, picture, source in PICTURES:
        if source not in rows:
            rows[source] = tables.read(os.path.join(source_dir, source))
        picture(os.path.join(output_dir, name), rows[source])


if __name__ == "__main__":
    output = sys.argv[1] if len(sys.argv) > 1 else ACCURACY
    os.makedirs(output, exist_ok=True)
    draw(ACCURACY, output)
