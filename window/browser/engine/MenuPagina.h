#pragma once

class QWebEnginePage;

// Fits a page's context menu to the pane of the window: it offers going back
// and forth, reloading and the editing actions, in Spanish, and nothing that
// opens other windows or tabs, saves, downloads or shows the page's source.
void prepararMenuPagina(QWebEnginePage *pagina);
