# The documentation site: README.md as the front page (docs/index.md includes it), every page of
# docs/ and the API reference made from the docstrings (docs/api/). Built by `bash scripts/docs`
# into build/docs, warnings as errors. The pages stay plain Markdown that reads the same on a
# repository browser; MyST reads them here, and their relative links become the site's links.
import re

import conductivity_tools
from pygments.lexers.special import TextLexer
from sphinx.ext import napoleon
from sphinx.ext.napoleon import docstring as napoleon_docstring

project = "Conductivity"
author = "the Conductivity developers"
copyright = "the Conductivity developers (MIT licence)"
release = version = conductivity_tools.__version__

extensions = [
    "myst_parser",
    "sphinx.ext.autodoc",
]
source_suffix = {".md": "markdown", ".rst": "restructuredtext"}
root_doc = "index"

# Markdown as a repository browser reads it: GitHub's heading anchors (README's #install,
# table_map.md#figures-per-class), tables, $ signs taken literally.
myst_heading_anchors = 4
myst_enable_extensions = []

# `name` in a docstring is a cross-reference where the name resolves, plain code where it does not.
default_role = "py:obj"
autodoc_member_order = "bysource"
# The docstrings say each type in words (Parameters, Returns); the annotations are for the type
# checkers (Mixture.evaluate's two overloads among them) and stay off the pages.
autodoc_typehints = "none"
autodoc_preserve_defaults = True

# The docstrings are numpy's sections (Parameters, Returns, Raises, Warns, Notes), read by
# napoleon. A field's or property's docstring is one plain sentence ("Molar density, mol/m3: the
# one given ..."), which napoleon would split at its colon into a type and a text: taken as written.
_NUMPY_SECTIONS = napoleon.Config(napoleon_google_docstring=False)


def _numpy_docstring(app, what, name, obj, options, lines):
    if what not in ("attribute", "property", "data"):
        lines[:] = napoleon_docstring.NumpyDocstring(lines, _NUMPY_SECTIONS, app, what, name, obj, options).lines()

# README.md links to files of the repository outside docs/ (LICENSE): on the site they are the
# files themselves, offered for download. Its links into docs/ are made relative by the include.
_OUTSIDE_DOCS = re.compile(r"\]\((?!docs/|#|[a-z]+:)([^)\s]+)\)")


def _readme_links(app, relative_path, parent_docname, content):
    if relative_path.name == "README.md":
        content[0] = _OUTSIDE_DOCS.sub(r"](path:../\1)", content[0])


# The records (Route, Density, Component) are tuples made by conductivity_tools._light: the
# site shows them as typing.NamedTuple would, called with their fields.
def _record_signature(app, what, name, obj, options, signature, return_annotation):
    fields = getattr(obj, "_fields", None)
    if what != "class" or not isinstance(fields, tuple):
        return None
    defaults = obj._field_defaults
    shown = (f"{field}={defaults[field]!r}" if field in defaults else field for field in fields)
    return f"({', '.join(shown)})", None


def setup(app):
    app.connect("include-read", _readme_links)
    app.connect("autodoc-process-signature", _record_signature)
    app.connect("autodoc-process-docstring", _numpy_docstring)
    # The pages' CSV output fences (```csv, as the docs' tests read them) are shown as text.
    app.add_lexer("csv", TextLexer)

html_theme = "furo"
html_title = f"Conductivity {release}"
html_show_sourcelink = False
