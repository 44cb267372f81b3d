#pragma once

class QWebEnginePage;

// Fits a page's context menu to the pane of the window: it offers reloading,
// copying and the editing actions, in Spanish, and nothing that goes back or
// forth, opens other windows or tabs, saves, downloads or shows the page's source.
void prepararMenuPagina(QWebEnginePage *pagina);
