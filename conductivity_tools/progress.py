"""Progress of a long `Mixture.evaluate`: a callable of the user's, or a tqdm bar."""
from typing import Any, Callable, Optional

from .optional import need


def reporter(progress: Any, total: int) -> tuple[Optional[Callable[[int], None]], Callable[[], None]]:
    """(report, close): report(done) passes the states done so far on, close() ends a bar.
    `progress` is None (no report), True (a tqdm bar on stderr) or a callable progress(done, total)."""
    if progress is None or progress is False:
        return None, lambda: None
    if progress is True:
        bar = need("tqdm").tqdm(total=total, unit="states", unit_scale=True)

        def advance(done: int) -> None:
            bar.update(done - bar.n)

        return advance, bar.close
    if not callable(progress):
        raise TypeError(f"progress must be None, True (a tqdm bar) or a callable progress(done, total), not "
                        f"{type(progress).__name__}.")
    return (lambda done: progress(done, total)), lambda: None
