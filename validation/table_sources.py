"""The enlarged map's states: CoolProp's dedicated correlations (table_points.csv) and the VDI
Heat Atlas PPDS fits (table_vdi_points.csv, validation.table_vdi), both references of a
compound and phase together where it has both (the VDI states are at 1 bar and near saturation, where
CoolProp's grid has its low-density and liquid states: a figure told there holds for both), unless
the fit is flagged (table_vdi_flags.csv: beyond validation.table_vdi.FLAG_FACTOR of every other
source), when it makes no figure. Every state carries its reference's name in "reference"."""
import os

from validation.table_figures import read

COOLPROP, VDI = "CoolProp", "VDI PPDS"
FILES = {COOLPROP: "table_points.csv", VDI: "table_vdi_points.csv"}
FLAGS = "table_vdi_flags.csv"


def flagged(flags):
    """{(fluid, path)} of the VDI groups flagged."""
    return {(row["fluid"], row["path"]) for row in flags if row["flagged"] == 1}


def combined(coolprop_points, vdi_points, flags):
    """Every state that makes a figure: CoolProp's, then the VDI fits' that are not flagged."""
    left_out = flagged(flags)
    chosen = [dict(point, reference=COOLPROP) for point in coolprop_points]
    chosen += [dict(point, reference=VDI) for point in vdi_points if (point["fluid"], point["path"]) not in left_out]
    return chosen


def read_flags(folder):
    return read(os.path.join(folder, FLAGS))


def read_all(folder):
    """(CoolProp points, VDI points, VDI flags) of a map folder."""
    return (read(os.path.join(folder, FILES[COOLPROP])), read(os.path.join(folder, FILES[VDI])),
            read_flags(folder))


def states(folder):
    """The states that make the figures (`combined`) of a map folder."""
    return combined(*read_all(folder))
