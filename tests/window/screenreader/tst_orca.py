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
import collections
import os
import subprocess
import sys
import tempfile
import time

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
    programa = [subprocess.Popen([sys.argv[1], base], env=entorno)]

    def reabrir():
        """The program killed with its order not copied, and started again."""
        programa[0].kill()
        programa[0].wait()
        programa[0] = subprocess.Popen([sys.argv[1], base], env=entorno)

    try:
        camino_principal(orca)
        total = a_paso_de_dependiente(orca)
        pedido_dejado(orca, reabrir, total)
        comprobar(not orca.inundado(), 'Orca dropped its queue for a flood of events')
        comprobar(not orca.caidos(), f'Orca\'s session lost a program as the test ran: {orca.caidos()}')
    finally:
        comun.parar(programa[0])
        servidor.shutdown()
        orca.parar()
        print('What Orca said:', *orca.dichos(), sep='\n  ', flush=True)
        if orca.reinicios_habla:
            print('speech-dispatcher crashed and was started again:', *orca.reinicios_habla, sep='\n  ', flush=True)


def omitir(motivo):
    if os.environ.get('CI'):
        comprobar(False, f'Orca cannot start, and CI needs this test: {motivo}')
        return
    print(f'SKIP: Orca cannot start here: {motivo}', flush=True)
    sys.exit(OMITIDA)


class Dichos:
    """What Orca says from now on."""

    def __init__(self, orca):
        self.orca = orca
        self.desde = len(orca.dichos())

    def __call__(self):
        return self.orca.dichos()[self.desde:]

    def en_orden(self, esperados):
        texto = '\n'.join(self())
        posicion = 0
        for esperado in esperados:
            posicion = texto.find(esperado, posicion)
            if posicion < 0:
                return False
            posicion += len(esperado)
        return True


def callado(orca):
    """Waits for Orca to finish speaking: a second with nothing new said."""
    limite = time.monotonic() + ESPERA
    antes = -1
    while antes != len(orca.dichos()):
        if time.monotonic() > limite:
            comprobar(False, f'Orca was still speaking after {ESPERA:.0f} s: {orca.dichos()[-20:]}')
            return
        antes = len(orca.dichos())
        comun.esperar(lambda: False, 1.0)


def sesion(orca):
    """What has gone wrong in Orca's session, for a failure's message."""
    caidos = orca.caidos()
    return f'; the session\'s programs that ended: {caidos}' if caidos else ''


def dice(orca, accion, *esperados):
    """Does something and waits for Orca to say these, in this order, each
    within one of its utterances; then for it to finish speaking. What it
    said meanwhile is returned."""
    dichos = Dichos(orca)
    accion()
    comprobar(comun.esperar(lambda: dichos.en_orden(esperados), ESPERA),
              f'Orca said {dichos()} within {ESPERA:.0f} s, expected {list(esperados)} in order{sesion(orca)}')
    callado(orca)
    return dichos()


def tecla(nombre):
    return lambda: teclas(nombre)


def camino_principal(orca):
    comprobar(comun.esperar(lambda: any('Referencia BOMBA AGUA a buscar:' in f for f in orca.dichos()), ESPERA),
              f'Orca did not meet the window within {ESPERA:.0f} s: it said {orca.dichos()}{sesion(orca)}')
    callado(orca)
    # The reference box, read once with its text.
    inicio = [f for f in orca.dichos() if 'E104' in f]
    comprobar(len(inicio) == 1, f'at start the reference box was read {len(inicio)} times: {orca.dichos()}')

    # A reference typed and Tab: the search's result, then the field that has
    # the focus, by its label, with its figure; the figure never before the label.
    escribir('e104')
    callado(orca)
    dichos = dice(orca, tecla('Tab'), 'Bomba E104, 1 en la lista', 'Referencia DOLZ:', 'A954')
    primera = next((f for f in dichos if 'A954' in f), '')
    comprobar(dichos.index(primera) > 0 and 'Referencia DOLZ:' in dichos[dichos.index(primera) - 1] + primera,
              f'Tab: the DOLZ figure came without its label: {dichos}')
    dice(orca, tecla('Tab'), 'Referencia AIRTEX:', '2555')
    dice(orca, tecla('Tab'), 'Buscar Bombas por Marcas:')
    # Leaving the make box searches the reference again: its result, the
    # same as told, is not said again.
    dichos = dice(orca, tecla('Tab'), 'Ver Piezas esta Marca')
    comprobar(not any('Bomba E104' in f for f in dichos), f'the same search told again: {dichos}')
    dice(orca, tecla('Tab'), 'Buscar Equivalentes')
    # A button pressed by Space tells its result.
    dice(orca, tecla('space'), 'Bomba E104, 1 en la lista')
    dice(orca, tecla('shift+Tab'), 'Ver Piezas esta Marca')
    dice(orca, tecla('space'), '29 bombas en la lista')
    dice(orca, tecla('Tab'), 'Buscar Equivalentes')

    # The list says its current pump and its place, as it takes the focus and on each arrow.
    dice(orca, tecla('Tab'), 'Pulsar para ver: Imagen, Referencias y Aplicaciones', 'E104', '1 de 29')
    dice(orca, tecla('Down'), 'E117', '2 de 29')

    # The product page: the pane by its name, then the page's title; the page
    # of E117 does not load, and the pane says so, whole, and nothing of the
    # engine's error page.
    dichos = dice(orca, tecla('Tab'), 'Página del producto: Página no disponible')
    resto = [f for f in dichos if f.strip() not in ('tab', '') and 'Página del producto: Página no disponible' not in f]
    comprobar(resto == [], f'a page that did not load: Orca also said {resto}')
    dice(orca, tecla('shift+Tab'), 'E117', '2 de 29')
    dice(orca, tecla('Up'), 'E104', '1 de 29')
    dice(orca, tecla('Tab'), 'Página del producto', 'Bomba E104')
    # Orca's flat review reads the page's text, a line at a time.
    dice(orca, tecla('KP_Subtract'), 'Entering flat review')
    dice(orca, tecla('KP_Up'), 'Bomba de agua E104')
    dice(orca, tecla('KP_Subtract'), 'Leaving flat review')

    # A price read and a line added.
    dice(orca, tecla('Tab'), 'Referencia KVR:', 'E104')
    dice(orca, tecla('Tab'), 'PVP Recambista', '87,87')
    dice(orca, tecla('Tab'), 'Coste directo Fabrica:', '12,28')
    dice(orca, tecla('Tab'), 'CANTIDAD a PEDIR')
    escribir('3')
    callado(orca)
    dice(orca, tecla('Tab'), 'Importe euros', '36,84')
    dice(orca, tecla('Tab'), 'Añadir al Pedido')
    dice(orca, tecla('space'), 'Línea añadida, importe 36,84; total del pedido 36,84')

    # Orca's "read title": Insert is its modifier, KP_Enter "where am I".
    dice(orca, tecla('Insert+KP_Enter'), 'Form1')


# A clerk's pace: keys this far apart, and no wait between one action and the next.
PAUSA = 0.08


def a_paso(*pasos):
    """Keys at a clerk's pace: a text ('+' before it) or a key, one after another."""
    for paso in pasos:
        if paso.startswith('+'):
            subprocess.run(['xdotool', 'type', '--delay', str(int(PAUSA * 1000)), paso[1:]], check=True)
        else:
            subprocess.run(['xdotool', 'key', '--clearmodifiers', paso], check=True)
        time.sleep(PAUSA)
# A clerk's order: reference and quantity; the search's result as told.
ORDEN = [('e104', '3', 'Bomba E104, 1 en la lista'),
         ('PA1404', '2', 'PA1404: 3 bombas (E104, E117, E152), se muestra E152'),
         ('e117', '1', 'Bomba E117, ')]


def a_paso_de_dependiente(orca):
    """A whole order typed at full speed: each reference, Enter, Alt+C, its
    quantity, Enter (a wrong line first, taken back with Ctrl+Z); then
    Ctrl+Shift+C. Every result is spoken, the clipboard
    holds every line, each searched on the whole reference. Returns the order's
    total as spoken."""
    dichos = Dichos(orca)
    eventos = len(orca.en_cola(os.path.basename(sys.argv[1])))
    # A wrong line typed, taken back at once.
    pasos = ['alt+r', '+e104', 'Return', 'alt+c', '+9', 'Return', 'ctrl+z']
    for referencia, cantidad, _ in ORDEN:
        pasos += ['+' + referencia, 'Return', 'alt+c', '+' + cantidad, 'Return']
    a_paso(*pasos, 'ctrl+shift+c')

    lineas = len(ORDEN) + 1  # with the main path's line
    esperados = ['Bomba E104, 1 en la lista', 'Línea añadida, importe 110,52; total del pedido ',
                 'Línea quitada: E104=E104= 9 = 110,52; total 36,84']
    for _, _, resultado in ORDEN:
        esperados += [resultado, 'Línea añadida, importe ']
    esperados.append(f'Pedido copiado, {lineas} líneas')
    comprobar(comun.esperar(lambda: dichos.en_orden(esperados), ESPERA),
              f'at a clerk\'s pace Orca said {dichos()} within {ESPERA:.0f} s, expected {esperados} in order'
              f'{sesion(orca)}')
    callado(orca)
    # Alt+C leaves the reference box, which searches again: told once for each Enter.
    buscadas = collections.Counter(['Bomba E104, 1 en la lista'] + [resultado for _, _, resultado in ORDEN])
    for resultado, veces in buscadas.items():
        dicha = sum(f.startswith(resultado) for f in dichos())
        comprobar(dicha == veces, f'"{resultado}" said {dicha} times, searched {veces}: {dichos()}')

    portapapeles = subprocess.run(['xclip', '-o', '-selection', 'clipboard'], capture_output=True, text=True).stdout
    copiadas = portapapeles.splitlines()
    comprobar([l.split('=')[:2] for l in copiadas[1:]] == [['E104', 'E104'], ['PA1404', 'E152'], ['E117', 'E117']]
              and len(copiadas) == lineas,
              f'the clipboard holds {copiadas}')
    # Each line told with its own amount.
    for linea in copiadas[1:]:
        importe = linea.rsplit('=', 1)[-1].strip()
        comprobar(any(f'Línea añadida, importe {importe};' in f for f in dichos()),
                  f'the line "{linea}" was not told with its amount: {dichos()}')
    # Every event the program sent Orca, over the actions typed.
    enviados = len(orca.en_cola(os.path.basename(sys.argv[1]))) - eventos
    acciones = 3 * len(ORDEN) + 5
    print(f'At a clerk\'s pace the program sent Orca {enviados} events for {acciones} actions', flush=True)
    comprobar(enviados <= 20 * acciones, f'{enviados} events for {acciones} actions')
    totales = [f.rsplit('total del pedido ', 1)[-1].rstrip('.') for f in dichos() if 'total del pedido ' in f]
    return totales[-1] if totales else None


def pedido_dejado(orca, reabrir, total):
    """The program killed with the order not copied since its last line: the
    next start offers it; restored, Orca says what came back. Then killed
    again and a new order begun: Orca says the old one is kept aside."""
    # A line after the copy, so the order has lines not copied.
    dice(orca, lambda: a_paso('alt+r', '+e104', 'Return'), 'Bomba E104')
    dice(orca, lambda: a_paso('alt+c', '+1'), '1')
    dichos = dice(orca, tecla('Return'), 'Línea añadida, importe 12,28; total del pedido ')
    total = next((f.rsplit('total del pedido ', 1)[-1].rstrip('.') for f in reversed(dichos)
                  if 'total del pedido ' in f), total)
    lineas = len(ORDEN) + 2

    reabrir()
    dice(orca, lambda: None, 'Recuperar el pedido')
    dichos = dice(orca, tecla('Return'), f'Pedido recuperado: {lineas} líneas, total {total}')
    # After the box, the reference box once, and the result not cut by it.
    despues = dichos[next((i for i, f in enumerate(dichos) if 'Pedido recuperado' in f), len(dichos)):]
    comprobar(not any('Referencia BOMBA AGUA a buscar' in f for f in despues),
              f'the restore was told before the window was back: {dichos}')
    caja = [f for f in dichos if 'E104' in f]
    comprobar(len(caja) <= 1, f'after the box the reference box was read {len(caja)} times: {dichos}')

    reabrir()
    dice(orca, lambda: None, 'Recuperar el pedido')
    dice(orca, tecla('Tab'), 'Empezar uno nuevo')
    dice(orca, tecla('space'), 'Pedido nuevo; el anterior queda apartado')


if __name__ == '__main__':
    main()
    sys.exit(comun.terminar_pruebas())
