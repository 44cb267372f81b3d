#pragma once

#include <QString>

class MotorWeb;
class QThread;

// Loads the browser pane's engine module, a Qt plugin, from its file and
// readies its engine; safe on any thread. First it reads the module's
// metadata from the file, without loading it: a file that is not an engine
// module is refused unloaded, and what the module asks for before it loads is
// made then. The engine then belongs to the GUI thread, whichever thread
// loaded it, and the module stays loaded for the rest of the run. Null, and
// the reason in error, when the engine cannot be loaded.
[[nodiscard]] MotorWeb *cargarMotorWeb(const QString &archivo, QThread *hiloGui, QString &error);
