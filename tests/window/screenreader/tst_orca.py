#!/usr/bin/python3
"""What Orca, the screen reader, says as a keyboard user goes through the
window's main path: a reference typed and Tab, the list, a price read, a line
added, the window's title. Orca runs in a session of its own, as a user id
of its own (see orca.py), so no other Orca on the machine is ended; it speaks
to no sound device, and what it says is read from its debug log.

Run as root on a private X server (escritorio.sh):
    tst_orca.py <ventana_lector>

Where Orca cannot start (not root, not installed, no speech) the test says
why and is skipped (exit 77); under CI (CI set) that is a failure. Prints each failed
check and exits 1 if there was any.
"""
import os
import subprocess
import sys
import tempfile

import comun
from comun import comprobar, escribir, teclas
from orca import DENTRO, NoArranca, Orca, como_usuario_propio, dentro

OMITIDA = 77
# Keys reach the window through the accessibility bus, which holds each one
# until Orca has seen it: a key's effect may take seconds.
ESPERA = 60.0


def main():
    if not dentro():
        # The test itself runs again, as a user of its own, in a folder given to it.
        with tempfile.TemporaryDirectory() as carpeta:
            os.chmod(carpeta, 0o755)
            try:
                sys.exit(como_usuario_propio(carpeta))
            except NoArranca as motivo:
                omitir(motivo)
                return
    carpeta = os.environ[DENTRO]
    orca = Orca(carpeta)
    try:
        orca.arrancar(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'orca-customizations.py'))
    except NoArranca as motivo:
        orca.parar()
        omitir(motivo)
        return
    servidor, base = comun.servir_paginas()
    entorno = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1')
    programa = subprocess.Popen([sys.argv[1], base], env=entorno)
    try:
        camino_principal(orca)
    finally:
        comun.parar(programa)
        servidor.shutdown()
        orca.parar()
        print('What Orca said:', *orca.dichos(), sep='\n  ', flush=True)


def omitir(motivo):
    if os.environ.get('CI'):
        comprobar(False, f'Orca cannot start, and CI needs this test: {motivo}')
        return
    print(f'SKIP: Orca cannot start here: {motivo}', flush=True)
    sys.exit(OMITIDA)


def camino_principal(orca):
    def dice(accion, *esperados):
        """Does something and waits for Orca to say these, in this order, each
        within one of its utterances; then for it to finish speaking. What it
        said meanwhile is returned."""
        desde = len(orca.dichos())
        accion()

        def dichos():
            return orca.dichos()[desde:]

        def en_orden():
            texto = '\n'.join(dichos())
            posicion = 0
            for esperado in esperados:
                posicion = texto.find(esperado, posicion)
                if posicion < 0:
                    return False
                posicion += len(esperado)
            return True

        comprobar(comun.esperar(en_orden, ESPERA), f'Orca said {dichos()}, expected {list(esperados)} in order')
        callado()
        return dichos()

    def callado():
        antes = -1
        while antes != len(orca.dichos()):
            antes = len(orca.dichos())
            comun.esperar(lambda: False, 1.0)

    def tecla(nombre):
        return lambda: teclas(nombre)

    comprobar(comun.esperar(lambda: any('Referencia BOMBA AGUA a buscar:' in f for f in orca.dichos()), ESPERA),
              f'Orca did not meet the window: it said {orca.dichos()}')
    callado()

    # A reference typed and Tab: the search's result, then the field that has
    # the focus, by its label, with its figure; the figure never before the label.
    escribir('e104')
    callado()
    dichos = dice(tecla('Tab'), 'Bomba E104, 1 en la lista', 'Referencia DOLZ:', 'A954')
    primera = next((f for f in dichos if 'A954' in f), '')
    comprobar(dichos.index(primera) > 0 and 'Referencia DOLZ:' in dichos[dichos.index(primera) - 1] + primera,
              f'Tab: the DOLZ figure came without its label: {dichos}')
    dice(tecla('Tab'), 'Referencia AIRTEX:', '2555')
    dice(tecla('Tab'), 'Buscar Bombas por Marcas:')
    dice(tecla('Tab'), 'Bomba E104, 1 en la lista', 'Ver Piezas esta Marca')
    dice(tecla('space'), '29 bombas en la lista')
    dice(tecla('Tab'), 'Buscar Equivalentes')

    # The list says its current pump and its place, as it takes the focus and on each arrow.
    dice(tecla('Tab'), 'Pulsar para ver: Imagen, Referencias y Aplicaciones', 'E104', '1 de 29')
    dice(tecla('Down'), 'E117', '2 de 29')

    # The product page: the pane by its name, then the page's title; the page
    # of E117 does not load, and the pane says so.
    dice(tecla('Tab'), 'Página del producto: Página no disponible')
    dice(tecla('shift+Tab'), 'E117', '2 de 29')
    dice(tecla('Up'), 'E104', '1 de 29')
    dice(tecla('Tab'), 'Página del producto', 'Bomba E104')
    # Orca's flat review reads the page's text, a line at a time.
    dice(tecla('KP_Subtract'), 'Entering flat review')
    dice(tecla('KP_Up'), 'Bomba de agua E104')
    dice(tecla('KP_Subtract'), 'Leaving flat review')

    # A price read and a line added.
    dice(tecla('Tab'), 'Referencia KVR:', 'E104')
    dice(tecla('Tab'), 'PVP Recambista', '87,87')
    dice(tecla('Tab'), 'Coste directo Fabrica:', '12,28')
    dice(tecla('Tab'), 'CANTIDAD a PEDIR')
    escribir('3')
    callado()
    dice(tecla('Tab'), 'Importe euros', '36,84')
    dice(tecla('Tab'), 'Añadir al Pedido')
    dice(tecla('space'), 'Línea añadida, importe 36,84; total del pedido 36,84')

    # Orca's "read title": Insert is its modifier, KP_Enter "where am I".
    dice(tecla('Insert+KP_Enter'), 'Form1')


if __name__ == '__main__':
    main()
    sys.exit(comun.terminar_pruebas())
