# Orca runs this from its settings folder as it starts. Its debug log is
# buffered; written line by line, a test reads what Orca said as it says it.
import orca.debug as _debug

if _debug.debugFile is not None and not getattr(_debug.debugFile, 'line_buffering', False):
    _nombre = _debug.debugFile.name
    _debug.debugFile.flush()
    _debug.debugFile = open(_nombre, 'a', buffering=1)
