#pragma once

class QThread;

// Makes the application's shared OpenGL context, unless there is one, for
// the GUI thread; safe on any thread. Qt WebEngine 6.4 needs it made before
// its libraries load (ContextoOpenGLCompartido.cpp says why and how); the
// engine loader makes it for a module whose metadata asks for it.
void crearContextoOpenGLCompartido(QThread *hiloGui);
