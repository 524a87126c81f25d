"""The packages the companion uses only on request (numpy for tables, CoolProp, chemicals and
thermo for their records and densities, tqdm for a progress bar, dask and pandas for their
collections): each imported where it is first needed, and its absence worded once, here."""
from __future__ import annotations

import sys

TYPE_CHECKING = False  # typing stays unimported at run time (see _light)
if TYPE_CHECKING:
    from typing import Any

# What each optional package is needed for and how to install it, by the module imported.
NEEDED_FOR: dict[str, str] = {
    "numpy": "Mixture.evaluate needs numpy: pip install numpy",
    "chemicals": "Mixture.from_chemicals needs chemicals and thermo: pip install chemicals thermo",
    "thermo": "Mixture.from_chemicals needs chemicals and thermo: pip install chemicals thermo",
    "tqdm": "progress=True draws a tqdm bar, and tqdm is not installed: pip install tqdm, or give a callable "
            "progress(done, total) of your own.",
    "dask.array": "conductivity_tools.dask needs dask: pip install 'dask[array,dataframe]'",
    "dask.dataframe": "conductivity_tools.dask needs dask: pip install 'dask[array,dataframe]'",
    "pandas": "conductivity_tools.dask's frames need pandas: pip install pandas",
}


def need(module: str, why: str = "") -> Any:
    """The module named `module` (a dotted name), imported; where it is not installed, an
    ImportError saying what needs it and how to install it (`why` in place of the usual words)."""
    found = sys.modules.get(module)
    if found is not None:
        return found
    try:
        __import__(module)
    except ImportError as error:
        raise ImportError(why or NEEDED_FOR[module]) from error
    return sys.modules[module]
